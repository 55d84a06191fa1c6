// Flat in the session's length: the same work on sparse pairs of N = 1e7, 1e8 and 1e9 samples (32 analog and
// 64 digital channels; the 1e9 .gv is a 136 GB hole, its .ext 3.8 GB of records), each longer session
// reporting its ratio to the shortest one that shows the same view:
//  - Open: building the session object (its levels included) against one read() of its .ext from the page
//    cache, with the heap it holds and the most it held while building, against the bytes of the levels.
//  - Data and Redraw: every analog and digital channel drawn at full zoom-out and at zoomed views of fixed
//    width in the middle of the session (one per curve form), into a surface that only counts the vertices
//    and into a 1920 x 1000 image through CPainterDC. A redraw reports the time spent laying the curves out
//    (folding the columns and handing over the vertices) apart from the time painting them, and what it
//    painted: the pixels of the picture, the pixels every channel paints when drawn alone (summed over the
//    channels, the painting's work), and on a longer session the pixels in which its picture differs from
//    that of the shortest one, so that a ratio of redraw times is seen to compare equal pictures.
//  - MinMax: an analog channel's extremes over the whole session (CSessionData::GetChannelMinMax).
//  - HitTest: CSessionData::HitTestChannel at points spread over the plot for analog and digital channels
//    at each view, every call timed on its own.
// Every case also reports the most heap it added while it ran: the samples are read where they lie, never
// copied, so drawing, extremes and hit tests add next to nothing to the levels.

#include "bench/BenchData.h"
#include "bench/HeapPeak.h"
#include "bench/HitTestGrid.h"
#include "bench/PicturePixels.h"

#include "platform/core/FileMapping.h"
#include "platform/ui/PainterDC.h"
#include "session/samples/CurveGeometry.h"
#include "session/samples/SessionData.h"
#include "tests/support/CountingDC.h"
#include "tests/support/MappedSessionPair.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPlotWidth = 1920;
constexpr int kPlotHeight = 1000;

constexpr std::array kLengths{&bench::kSparse1e7, &bench::kSparse1e8, &bench::kSparse1e9};

std::string LengthName(const bench::BenchPair& pair) {
    return "N=1e" + std::to_string(static_cast<int>(std::lround(std::log10(pair.sampleCount))));
}

// The key under which the time of the case on the shortest session that shows its view is kept.
std::string ReferenceKey(const std::string& caseName) {
    return "long-session/" + caseName;
}

// Records the time on the reference session, or reports the ratio to it on a longer one.
void RecordOrCompare(benchmark::State& state, const bench::BenchPair& pair, const bench::BenchPair& reference,
                     const std::string& caseName, double nanoseconds) {
    if (&pair == &reference)
        bench::RecordReferenceTime(ReferenceKey(caseName), nanoseconds);
    else
        bench::ReportRatioToReference(state, "x_" + LengthName(reference), ReferenceKey(caseName),
                                      nanoseconds);
}

// The most heap the work since the last ResetHeapPeak added to what was in use before it.
void ReportHeapAdded(benchmark::State& state, std::int64_t before) {
    state.counters["heap_peak_added"] = bench::ByteCounter(static_cast<double>(bench::HeapPeak() - before));
}

// The bytes levels 1000, 10000 and 100000 hold: one pair per channel slot per entry (8-byte pairs for the 32
// analog slots, 2-byte pairs for the 64 digital ones).
double LevelBytes(std::int64_t sampleCount) {
    const std::int64_t entries = sampleCount / 1000 + sampleCount / 10000 + sampleCount / 100000;
    return static_cast<double>(entries * (kAnalogSlots * sizeof(CodePair) + kDigitalSlots * sizeof(BitPair)));
}

// Sessions stay open for the whole run: building the levels of the longest one costs seconds.
CSessionData* OpenSession(benchmark::State& state, const bench::BenchPair& pair) {
    static std::map<std::string, std::unique_ptr<testsupport::MappedSessionPair>> sessions;
    const std::string gvPath = bench::PreparePair(state, pair);
    if (gvPath.empty())
        return nullptr;
    auto& mapped = sessions[gvPath];
    if (!mapped)
        mapped = std::make_unique<testsupport::MappedSessionPair>(gvPath);
    if (!mapped->Session().IsOpen()) {
        state.SkipWithError("the session object did not open the pair");
        return nullptr;
    }
    return &mapped->Session();
}

// ---------------------------------------------------------------------------------------------------------
// Open

void ExtRead(benchmark::State& state, const bench::BenchPair* pair) {
    const std::string gvPath = bench::PreparePair(state, *pair);
    if (gvPath.empty())
        return;
    const std::string extPath = ExtPathOf(gvPath);
    bench::ReadWholeFile(extPath);
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        benchmark::DoNotOptimize(bench::ReadWholeFile(extPath));
        watch.Stop();
    }
    const auto extSize = static_cast<std::int64_t>(std::filesystem::file_size(extPath));
    state.SetBytesProcessed(state.iterations() * extSize);
    bench::RecordReferenceTime("ext-read/" + LengthName(*pair),
                               watch.Nanoseconds() / static_cast<double>(state.iterations()));
}

void Open(benchmark::State& state, const bench::BenchPair* pair) {
    const std::string gvPath = bench::PreparePair(state, *pair);
    if (gvPath.empty())
        return;
    const platform::FileMapping gv = platform::FileMapping::Open(gvPath);
    const platform::FileMapping ext = platform::FileMapping::Open(ExtPathOf(gvPath));
    if (!gv || !ext) {
        state.SkipWithError("cannot open the session pair");
        return;
    }
    bench::ReadWholeFile(ExtPathOf(gvPath));
    bench::Stopwatch watch;
    std::int64_t held = 0;
    std::int64_t peak = 0;
    for (auto _ : state) {
        const std::int64_t before = bench::HeapInUse();
        bench::ResetHeapPeak();
        watch.Start();
        auto session = std::make_unique<CSessionData>(kGv3x, &gv, gv.FileSize(), &ext, ext.FileSize());
        watch.Stop();
        held = std::max(held, bench::HeapInUse() - before);
        peak = std::max(peak, bench::HeapPeak() - before);
        if (!session->IsOpen() || session->GetSampleCount() != pair->sampleCount) {
            state.SkipWithError("the session object did not open the pair");
            break;
        }
        watch.Start();
        session.reset();
        watch.Stop();
    }
    const double perOpen = watch.Nanoseconds() / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(ext.FileSize()));
    bench::ReportRatioToReference(state, "x_ext_read", "ext-read/" + LengthName(*pair), perOpen);
    state.counters["heap_held"] = bench::ByteCounter(static_cast<double>(held));
    state.counters["heap_peak"] = bench::ByteCounter(static_cast<double>(peak));
    state.counters["levels_size"] = bench::ByteCounter(LevelBytes(pair->sampleCount));
}

// ---------------------------------------------------------------------------------------------------------
// Views

// A view of n = last - first + 1 samples in the middle of the session, or the whole session.
struct ViewCase {
    const char* name;
    double samplesShown;              // 0 for the whole session
    const bench::BenchPair* shortest; // the shortest session that can show it
};

constexpr ViewCase kFullZoomOut{"full_zoom_out", 0, &bench::kSparse1e7};
constexpr std::array kViewCases{
    kFullZoomOut,
    ViewCase{"level_10000/n=96000000", 96'000'000, &bench::kSparse1e8},
    ViewCase{"level_1000/n=9600000", 9'600'000, &bench::kSparse1e7},
    ViewCase{"level_100/n=1900000", 1'900'000, &bench::kSparse1e7},
    ViewCase{"raw_min_max/n=191999", 191'999, &bench::kSparse1e7},
    ViewCase{"every_sample/n=1920", kPlotWidth, &bench::kSparse1e7},
};

bool Shows(const bench::BenchPair& pair, const ViewCase& view) {
    return pair.sampleCount >= view.shortest->sampleCount;
}

void ShowView(CSessionData& session, const ViewCase& view) {
    const auto count = static_cast<double>(session.GetSampleCount());
    if (view.samplesShown == 0) {
        session.SetViewRange(0, count - 1);
        return;
    }
    const double first = std::floor((count - view.samplesShown) / 2);
    session.SetViewRange(first, first + view.samplesShown - 1);
}

std::string FormName(const CSessionData& session) {
    switch (ChooseCurveForm(kPlotWidth, session.GetViewStart(), session.GetViewEnd())) {
    case CurveForm::Samples:
        return "every sample";
    case CurveForm::SampleMinMax:
        return "raw min/max";
    case CurveForm::Level100:
        return "level 100";
    case CurveForm::Level1000:
        return "level 1000";
    case CurveForm::Level10000:
        return "level 10000";
    }
    return {};
}

// Times one call per iteration after one untimed call (which brings the pages of a raw view into the page
// cache); answers the time per call.
template <typename Work>
double TimeCalls(benchmark::State& state, Work work) {
    work();
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        work();
        watch.Stop();
    }
    return watch.Nanoseconds() / static_cast<double>(state.iterations());
}

void Data(benchmark::State& state, const bench::BenchPair* pair, const ViewCase view) {
    CSessionData* session = OpenSession(state, *pair);
    if (!session)
        return;
    ShowView(*session, view);
    std::int64_t vertices = 0;
    const std::int64_t before = bench::HeapInUse();
    bench::ResetHeapPeak();
    const double perDraw = TimeCalls(state, [&] {
        testsupport::CountingDC dc;
        session->DrawAllChannels(&dc, 0, 0, kPlotWidth, kPlotHeight, FALSE, FALSE, FALSE, FALSE, FALSE);
        vertices = dc.Vertices();
        benchmark::DoNotOptimize(dc.Checksum());
    });
    ReportHeapAdded(state, before);
    state.SetLabel(FormName(*session));
    state.counters["vertices"] = static_cast<double>(vertices);
    RecordOrCompare(state, *pair, *view.shortest, std::string("data/") + view.name, perDraw);
}

// The pixels every channel paints on its own, summed over the channels.
std::int64_t ChannelPixels(const CSessionData& session, QImage& image) {
    std::int64_t pixels = 0;
    for (int number = 0; number < kFirstDigitalChannel + kDigitalSlots; ++number) {
        image.fill(Qt::white);
        CPainterDC dc(image);
        session.DrawChannel(&dc, 0, 0, kPlotWidth, kPlotHeight, number, session.GetViewStart(),
                            session.GetViewEnd(), FALSE, FALSE, FALSE, FALSE, FALSE);
        dc.Flush();
        pixels += bench::PaintedPixels(image);
    }
    return pixels;
}

// What a redraw painted (see the top of the file); picture is the redraw's, and image is drawn over.
void ReportPicture(benchmark::State& state, const bench::BenchPair& pair, const bench::BenchPair& reference,
                   const std::string& caseName, const CSessionData& session, const QImage& picture,
                   QImage& image) {
    static std::map<std::string, QImage> referencePictures;
    state.counters["painted_pixels"] = static_cast<double>(bench::PaintedPixels(picture));
    if (&pair == &reference) {
        referencePictures[caseName] = picture.copy();
    } else if (const auto found = referencePictures.find(caseName); found != referencePictures.end()) {
        state.counters["pixels_unlike_" + LengthName(reference)] =
            static_cast<double>(bench::DifferingPixels(picture, found->second));
    }
    state.counters["channel_pixels"] = static_cast<double>(ChannelPixels(session, image));
}

void Redraw(benchmark::State& state, const bench::BenchPair* pair, const ViewCase view) {
    CSessionData* session = OpenSession(state, *pair);
    if (!session)
        return;
    ShowView(*session, view);
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    const std::int64_t before = bench::HeapInUse();
    bench::ResetHeapPeak();
    bench::Stopwatch layOut;
    bench::Stopwatch paint;
    const double perRedraw = TimeCalls(state, [&] {
        image.fill(Qt::white);
        CPainterDC dc(image);
        layOut.Start();
        session->DrawAllChannels(&dc, 0, 0, kPlotWidth, kPlotHeight, FALSE, FALSE, FALSE, FALSE, FALSE);
        layOut.Stop();
        paint.Start();
        dc.Flush();
        paint.Stop();
    });
    ReportHeapAdded(state, before);
    // The untimed first call is in both stopwatches as well.
    const auto calls = static_cast<double>(state.iterations() + 1);
    state.counters["lay_out_ms"] = layOut.Nanoseconds() / calls / 1e6;
    state.counters["paint_ms"] = paint.Nanoseconds() / calls / 1e6;
    state.SetLabel(FormName(*session));
    const std::string caseName = std::string("redraw/") + view.name;
    QImage scratch(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    ReportPicture(state, *pair, *view.shortest, caseName, *session, image, scratch);
    RecordOrCompare(state, *pair, *view.shortest, caseName, perRedraw);
}

// ---------------------------------------------------------------------------------------------------------
// MinMax

constexpr int kMinMaxChannel = 7;

void WholeSessionMinMax(benchmark::State& state, const bench::BenchPair* pair) {
    CSessionData* session = OpenSession(state, *pair);
    if (!session)
        return;
    const auto last = static_cast<double>(pair->sampleCount - 1);
    const std::int64_t before = bench::HeapInUse();
    bench::ResetHeapPeak();
    const double perCall = TimeCalls(state, [&] {
        session->SetViewRange(0, last);
        double min = 0;
        double max = 0;
        benchmark::DoNotOptimize(session->GetChannelMinMax(kMinMaxChannel, &min, &max));
        benchmark::DoNotOptimize(min);
        benchmark::DoNotOptimize(max);
    });
    ReportHeapAdded(state, before);
    state.SetItemsProcessed(state.iterations());
    RecordOrCompare(state, *pair, bench::kSparse1e7, "min-max/whole_session", perCall);
}

// ---------------------------------------------------------------------------------------------------------
// HitTest

void HitTests(benchmark::State& state, const bench::BenchPair* pair, const ViewCase view) {
    CSessionData* session = OpenSession(state, *pair);
    if (!session)
        return;
    ShowView(*session, view);
    bench::HitTestGrid grid(*session, kPlotWidth, kPlotHeight);
    grid.WarmUp();
    const std::int64_t before = bench::HeapInUse();
    bench::ResetHeapPeak();
    const double worstPoint = grid.TimeCalls(state);
    ReportHeapAdded(state, before);
    state.SetLabel(FormName(*session));
    RecordOrCompare(state, *pair, *view.shortest, std::string("hit-test/") + view.name, worstPoint);
}

// ---------------------------------------------------------------------------------------------------------

const bool kRegistered = [] {
    for (const bench::BenchPair* pair : kLengths) {
        const std::string prefix = "LongSession/Open/" + LengthName(*pair);
        benchmark::RegisterBenchmark((prefix + "/baseline_read_ext").c_str(), ExtRead, pair)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "/CSessionData").c_str(), Open, pair)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const char* kind : {"Data", "Redraw"})
        for (const ViewCase& view : kViewCases)
            for (const bench::BenchPair* pair : kLengths)
                if (Shows(*pair, view))
                    benchmark::RegisterBenchmark(
                        (std::string("LongSession/") + kind + "/" + LengthName(*pair) + "/" + view.name)
                            .c_str(),
                        std::string(kind) == "Data" ? Data : Redraw, pair, view)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime();
    for (const bench::BenchPair* pair : kLengths)
        benchmark::RegisterBenchmark(("LongSession/MinMax/" + LengthName(*pair) + "/whole_session").c_str(),
                                     WholeSessionMinMax, pair)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    for (const ViewCase& view : kViewCases)
        for (const bench::BenchPair* pair : kLengths)
            if (Shows(*pair, view))
                benchmark::RegisterBenchmark(
                    ("LongSession/HitTest/" + LengthName(*pair) + "/" + view.name).c_str(), HitTests, pair,
                    view)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
    return true;
}();

} // namespace
