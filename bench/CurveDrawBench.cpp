// Drawing the curves of a long session (32 analog and 64 digital channels, all visible) on a 1920 x 1000
// plot, on one thread:
//  - Curves/data: CSessionData::DrawAllChannels into a surface that only counts the vertices, at each form a
//    channel's curve can take (N = 1e8): what computing the curves costs apart from painting them. Two
//    floors go first: what the surface interface alone costs for the vertices of the column forms, and one
//    plain pass over the records the raw extremes are folded from.
//  - Redraw: the same into a 1920 x 1000 image through CPainterDC, against plain QPainter drawing the
//    vertices that surface is given, recorded once, with the same pens (so the plain figure leaves out
//    computing the curves, which the data part beside it measures). At full zoom-out the cost must follow
//    the pixels drawn, not the samples behind them, so a short session and a long one cost alike. The
//    long session is also drawn with each width and line type the channels' line combos offer; the
//    counters tell the pixels painted and how many of them differ from the plain painter's.
//  - Labels: the main graph's redraw with ten labels of eight value boxes, and with 100 labels bound to every
//    channel (9,600 value boxes), against the same redraw without labels; and the label part of the worst
//    case alone against writing its 9,600 texts at the same places with the plain painter's text call.
//  - HitTest: CSessionData::HitTestChannel at points spread over the plot, for analog and digital channels
//    at each form; every call is timed on its own, as a click must answer at once whichever it is.

#include "bench/BenchData.h"
#include "bench/HitTestGrid.h"
#include "bench/PicturePixels.h"

#include "platform/core/FileMapping.h"
#include "platform/core/TextFormat.h"
#include "platform/ui/PainterDC.h"
#include "session/document/Label.h"
#include "session/file/SessionFileFormat.h"
#include "session/samples/CurveGeometry.h"
#include "tests/support/CountingDC.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/RecordingDC.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int kPlotWidth = 1920;
constexpr int kPlotHeight = 1000;
constexpr int kChannelCount = bench::kAnalogCount + bench::kDigitalCount;

// ---------------------------------------------------------------------------------------------------------
// Sessions and visible ranges

// A visible range of n = last - first + 1 samples in the middle of the session, wide enough to be the most
// work its form does on this plot: about ten items per column for the level forms, and about 100 samples per
// column for the raw extremes. A range across the boundary of two .gv windows is the raw form's worst place:
// each channel's pass over the range moves the block's sliding view there and back.
struct ViewCase {
    const char* form;
    CurveForm expected;
    double samplesShown; // n; 0 for the whole session
    bool acrossWindowBoundary = false;
};

constexpr ViewCase kFullZoomOut{"level_10000/full_zoom_out", CurveForm::Level10000, 0};
// Full zoom-out of a session of N = 1e6, where the .ext records themselves are folded.
constexpr ViewCase kShortFullZoomOut{"level_100/full_zoom_out", CurveForm::Level100, 0};
constexpr ViewCase kRawExtremes{"raw_min_max/n=191999", CurveForm::SampleMinMax, 191'999};
constexpr std::array kViewCases{
    kFullZoomOut,
    ViewCase{"level_1000/n=19000000", CurveForm::Level1000, 19'000'000},
    ViewCase{"level_100/n=1900000", CurveForm::Level100, 1'900'000},
    kRawExtremes,
    ViewCase{"every_sample/n=1920", CurveForm::Samples, kPlotWidth},
};
constexpr ViewCase kRawExtremesAcrossWindows{"raw_min_max/n=191999/across_a_gv_window_boundary",
                                             CurveForm::SampleMinMax, 191'999, true};

struct ViewRange {
    double first = 0;
    double last = 0;
};

ViewRange RangeOf(const ViewCase& view, const CSessionData& session) {
    const auto count = static_cast<double>(session.GetSampleCount());
    if (view.samplesShown == 0)
        return {0, count - 1};
    double first = std::floor((count - view.samplesShown) / 2);
    if (view.acrossWindowBoundary) {
        // The window boundary nearest the middle of the recording, with half the range either side.
        const auto window = static_cast<double>(platform::CurrentMappingGeometry().WindowSize());
        const auto header = static_cast<double>(GvHeaderSize(session.GetVersion()));
        const auto recordSize = static_cast<double>(session.GetSampleRecordSize());
        const double boundary = std::round((header + count / 2 * recordSize) / window) * window;
        first = std::floor((boundary - header) / recordSize - view.samplesShown / 2);
    }
    return {first, first + view.samplesShown - 1};
}

std::string GvPathOf(const bench::BenchPair& pair) {
    return bench::DataFolder() + "/" + pair.name + ".gv";
}

// Sessions stay open for the whole run: building the levels of a long one costs far more than anything
// measured here, and the benchmark functions are called several times while their iterations are settled.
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

// Sets the visible range and checks that it selects the form the case is about.
bool ShowRange(benchmark::State& state, CSessionData& session, const ViewCase& view) {
    const ViewRange range = RangeOf(view, session);
    session.SetViewRange(range.first, range.last);
    if (session.GetViewStart() != range.first || session.GetViewEnd() != range.last ||
        ChooseCurveForm(kPlotWidth, range.first, range.last) != view.expected) {
        state.SkipWithError("the visible range does not select the form of the case");
        return false;
    }
    return true;
}

// The bytes of the .gv that hold the samples first .. last.
struct FileRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

FileRange RecordsOf(const CSessionData& session, double first, double last) {
    const auto recordSize = static_cast<std::uint64_t>(session.GetSampleRecordSize());
    const auto headerSize = static_cast<std::uint64_t>(GvHeaderSize(session.GetVersion()));
    const auto firstIndex = static_cast<std::uint64_t>(first);
    const auto end = static_cast<std::uint64_t>(last) + 1;
    return {headerSize + firstIndex * recordSize, (end - firstIndex) * recordSize};
}

// The share of the pages of a file range that the page cache holds, so that a raw form is known to be timed
// on a warm cache.
double CachedShare(const std::string& path, FileRange range) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const std::uint64_t begin = range.offset / page * page;
    const std::uint64_t length = range.offset + range.length - begin;
    void* view = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(begin));
    close(fd);
    if (view == MAP_FAILED)
        return 0;
    std::vector<unsigned char> resident((length + page - 1) / page);
    double share = 0;
    if (mincore(view, length, resident.data()) == 0)
        share = static_cast<double>(std::count_if(resident.begin(), resident.end(),
                                                  [](unsigned char pageState) { return pageState & 1; })) /
                static_cast<double>(resident.size());
    munmap(view, length);
    return share;
}

// ---------------------------------------------------------------------------------------------------------
// Curves/data

constexpr const char* kSurfaceFloor = "surface-only";
constexpr const char* kRecordsFloor = "one-pass-over-records";

// The vertices a column form gives the surface, without computing any: per channel a pen, a MoveTo and two
// LineTo calls per column.
void SurfaceOnly(benchmark::State& state) {
    std::array<CPen, kChannelCount> pens;
    for (int number = 0; number < kChannelCount; ++number)
        pens[number].CreatePen(PS_SOLID, 1, RGB(0, 0, static_cast<BYTE>(number)));
    std::int64_t vertices = 0;
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        testsupport::CountingDC dc;
        for (int number = 0; number < kChannelCount; ++number) {
            CPen* previous = dc.SelectObject(&pens[number]);
            dc.MoveTo(0, number);
            for (int x = 0; x < kPlotWidth; ++x) {
                dc.LineTo(x, number + (x & 7));
                dc.LineTo(x, number + 20 - (x & 3));
            }
            dc.SelectObject(previous);
        }
        vertices = dc.Vertices();
        benchmark::DoNotOptimize(dc.Checksum());
        watch.Stop();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    bench::RecordReferenceTime(kSurfaceFloor, watch.Nanoseconds() / static_cast<double>(state.iterations()));
}

// The extremes of every channel per column of the raw extremes' range, from one plain pass over a mapping of
// its records: each record is read once, whole. The least a draw of that form can cost, however it reads.
void OnePassOverRecords(benchmark::State& state) {
    CSessionData* session = OpenSession(state, bench::kSparse1e8);
    if (!session)
        return;
    const ViewRange view = RangeOf(kRawExtremes, *session);
    const FileRange records = RecordsOf(*session, view.first, view.last);
    const platform::FileMapping gv = platform::FileMapping::Open(GvPathOf(bench::kSparse1e8));
    const std::uint64_t granularity = platform::CurrentMappingGeometry().granularity;
    const std::uint64_t start = records.offset / granularity * granularity;
    const platform::MappedView mapped = gv.Map(start, records.offset + records.length - start, true);
    if (!mapped) {
        state.SkipWithError("cannot map the records of the range");
        return;
    }
    const std::uint8_t* first = mapped.Data() + (records.offset - start);
    const auto recordSize = static_cast<std::int64_t>(session->GetSampleRecordSize());
    const auto count = static_cast<std::int64_t>(records.length) / recordSize;
    constexpr int kDigitalBytes = bench::kDigitalCount / 8;
    const auto pass = [&] {
        std::int64_t sum = 0;
        for (std::int64_t column = 0; column < kPlotWidth; ++column) {
            std::array<std::int32_t, bench::kAnalogCount> max;
            std::array<std::int32_t, bench::kAnalogCount> min;
            max.fill(std::numeric_limits<std::int32_t>::min());
            min.fill(std::numeric_limits<std::int32_t>::max());
            std::array<std::uint8_t, kDigitalBytes> anySet{};
            std::array<std::uint8_t, kDigitalBytes> allSet;
            allSet.fill(0xFF);
            for (std::int64_t k = column * count / kPlotWidth; k < (column + 1) * count / kPlotWidth; ++k) {
                const std::uint8_t* record = first + k * recordSize;
                for (int i = 0; i < bench::kAnalogCount; ++i) {
                    std::int32_t code;
                    std::memcpy(&code, record + 4 * i, sizeof code);
                    max[i] = std::max(max[i], code);
                    min[i] = std::min(min[i], code);
                }
                for (int j = 0; j < kDigitalBytes; ++j) {
                    anySet[j] |= record[4 * bench::kAnalogCount + j];
                    allSet[j] &= record[4 * bench::kAnalogCount + j];
                }
            }
            for (int i = 0; i < bench::kAnalogCount; ++i)
                sum += max[i] - min[i];
            for (int j = 0; j < kDigitalBytes; ++j)
                sum += anySet[j] ^ allSet[j];
        }
        return sum;
    };
    benchmark::DoNotOptimize(pass());
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        benchmark::DoNotOptimize(pass());
        watch.Stop();
    }
    state.counters["codes_read"] = static_cast<double>(count * kChannelCount);
    bench::RecordReferenceTime(kRecordsFloor, watch.Nanoseconds() / static_cast<double>(state.iterations()));
}

void DataThroughCountingSurface(benchmark::State& state, const bench::BenchPair& pair, const ViewCase& view) {
    CSessionData* session = OpenSession(state, pair);
    if (!session || !ShowRange(state, *session, view))
        return;
    const auto draw = [&](testsupport::CountingDC& dc) {
        session->DrawAllChannels(&dc, 0, 0, kPlotWidth, kPlotHeight, FALSE, FALSE, FALSE, FALSE, FALSE);
    };
    // The draw before timing reads every page of the range, so the timed draws find them in the page cache.
    testsupport::CountingDC warm;
    draw(warm);
    if (IsRawForm(view.expected)) {
        const double cached =
            CachedShare(GvPathOf(pair), RecordsOf(*session, session->GetViewStart(), session->GetViewEnd()));
        state.counters["gv_pages_cached"] = cached;
        if (cached < 1) {
            state.SkipWithError("the .gv pages of the visible range are not all in the page cache");
            return;
        }
    }
    std::int64_t vertices = 0;
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        testsupport::CountingDC dc;
        draw(dc);
        vertices = dc.Vertices();
        benchmark::DoNotOptimize(dc.Checksum());
        watch.Stop();
    }
    if (vertices != warm.Vertices())
        state.SkipWithError("two draws of the same range gave different vertices");
    state.counters["vertices"] = static_cast<double>(vertices);
    const double perDraw = watch.Nanoseconds() / static_cast<double>(state.iterations());
    if (view.expected == CurveForm::SampleMinMax) {
        state.counters["codes_read"] = session->GetViewWidth() * kChannelCount;
        bench::ReportRatioToReference(state, "x_one_pass_floor", kRecordsFloor, perDraw);
    }
    if (!IsRawForm(view.expected))
        bench::ReportRatioToReference(state, "x_surface_only", kSurfaceFloor, perDraw);
}

// ---------------------------------------------------------------------------------------------------------
// Redraw

// The curves' pens: the thin solid line, or every channel's own style of one width and line type (the
// widths and types the channel's line combos offer).
struct Pens {
    bool ownStyle = false;
    int width = 1;
    int lineType = PS_SOLID;
};
constexpr Pens kCosmeticPens{};

struct RedrawCase {
    const char* name; // also the key of the plain painter's time
    const bench::BenchPair* pair;
    Pens pens;
};

constexpr const char* kLongSessionRedraw = "N=1e8/sines/cosmetic_pens";
// The key of CPainterDC's time on that case, which the short session's is compared with.
constexpr const char* kLongSessionSurfaceRedraw = "N=1e8/sines/cosmetic_pens/CPainterDC";

const std::array kRedrawCases{
    RedrawCase{kLongSessionRedraw, &bench::kSines1e8, kCosmeticPens},
    RedrawCase{"N=1e6/sines/cosmetic_pens", &bench::kSines1e6, kCosmeticPens},
    RedrawCase{"N=1e8/full_height_noise/cosmetic_pens", &bench::kFullHeightNoise1e8, kCosmeticPens},
    RedrawCase{"N=1e8/sines/geometric_pens_width_2", &bench::kSines1e8, {true, 2, PS_SOLID}},
    RedrawCase{"N=1e8/sines/dashed_pens", &bench::kSines1e8, {true, 1, PS_DASH}},
    RedrawCase{"N=1e8/sines/own_pens/width_1/solid", &bench::kSines1e8, {true, 1, PS_SOLID}},
    RedrawCase{"N=1e8/sines/own_pens/width_1/dot", &bench::kSines1e8, {true, 1, PS_DOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_1/dash_dot", &bench::kSines1e8, {true, 1, PS_DASHDOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_1/dash_dot_dot", &bench::kSines1e8, {true, 1, PS_DASHDOTDOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_2/dash", &bench::kSines1e8, {true, 2, PS_DASH}},
    RedrawCase{"N=1e8/sines/own_pens/width_2/dot", &bench::kSines1e8, {true, 2, PS_DOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_2/dash_dot", &bench::kSines1e8, {true, 2, PS_DASHDOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_2/dash_dot_dot", &bench::kSines1e8, {true, 2, PS_DASHDOTDOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_3/solid", &bench::kSines1e8, {true, 3, PS_SOLID}},
    RedrawCase{"N=1e8/sines/own_pens/width_3/dash", &bench::kSines1e8, {true, 3, PS_DASH}},
    RedrawCase{"N=1e8/sines/own_pens/width_3/dot", &bench::kSines1e8, {true, 3, PS_DOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_3/dash_dot", &bench::kSines1e8, {true, 3, PS_DASHDOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_3/dash_dot_dot", &bench::kSines1e8, {true, 3, PS_DASHDOTDOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_4/solid", &bench::kSines1e8, {true, 4, PS_SOLID}},
    RedrawCase{"N=1e8/sines/own_pens/width_4/dash", &bench::kSines1e8, {true, 4, PS_DASH}},
    RedrawCase{"N=1e8/sines/own_pens/width_4/dot", &bench::kSines1e8, {true, 4, PS_DOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_4/dash_dot", &bench::kSines1e8, {true, 4, PS_DASHDOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_4/dash_dot_dot", &bench::kSines1e8, {true, 4, PS_DASHDOTDOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_5/solid", &bench::kSines1e8, {true, 5, PS_SOLID}},
    RedrawCase{"N=1e8/sines/own_pens/width_5/dash", &bench::kSines1e8, {true, 5, PS_DASH}},
    RedrawCase{"N=1e8/sines/own_pens/width_5/dot", &bench::kSines1e8, {true, 5, PS_DOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_5/dash_dot", &bench::kSines1e8, {true, 5, PS_DASHDOT}},
    RedrawCase{"N=1e8/sines/own_pens/width_5/dash_dot_dot", &bench::kSines1e8, {true, 5, PS_DASHDOTDOT}},
};

// Gives every channel the line width and type of the case for the life of the object, and puts back the
// session's own afterwards (sessions are shared by the cases).
class ChannelPenStyles {
public:
    ChannelPenStyles(CSessionData& session, Pens pens) : m_session(session) {
        for (int number = 0; number < kChannelCount; ++number) {
            m_saved[number] = {session.GetChannelLineWidth(number), session.GetChannelLineType(number)};
            session.SetChannelLineWidth(number, pens.width);
            session.SetChannelLineType(number, pens.lineType);
        }
    }
    ~ChannelPenStyles() {
        for (int number = 0; number < kChannelCount; ++number) {
            m_session.SetChannelLineWidth(number, m_saved[number].width);
            m_session.SetChannelLineType(number, m_saved[number].type);
        }
    }
    ChannelPenStyles(const ChannelPenStyles&) = delete;
    ChannelPenStyles& operator=(const ChannelPenStyles&) = delete;

private:
    struct Style {
        int width = 1;
        int type = PS_SOLID;
    };
    CSessionData& m_session;
    std::array<Style, kChannelCount> m_saved;
};

// The painter's pen for a surface pen, as CPainterDC gives it: a cosmetic pen one pixel wide with flat ends;
// a geometric one of its width with its ends and round joins; the dashes in units of the width.
QPen PainterPenOf(const CPen& pen) {
    const COLORREF color = pen.GetColor();
    QPen painterPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    if (pen.IsGeometric()) {
        painterPen.setCosmetic(false);
        painterPen.setWidth(pen.GetDrawnWidth());
        painterPen.setCapStyle(pen.HasFlatEnds() ? Qt::FlatCap : Qt::RoundCap);
        painterPen.setJoinStyle(Qt::RoundJoin);
    } else {
        painterPen.setCosmetic(true);
        painterPen.setWidth(1);
        painterPen.setCapStyle(Qt::FlatCap);
    }
    switch (pen.GetLineStyle()) {
    case PS_DASH:
        painterPen.setDashPattern({18, 6});
        break;
    case PS_DOT:
        painterPen.setDashPattern({3, 3});
        break;
    case PS_DASHDOT:
        painterPen.setDashPattern({9, 6, 3, 6});
        break;
    case PS_DASHDOTDOT:
        painterPen.setDashPattern({9, 3, 3, 3, 3, 3});
        break;
    default:
        break;
    }
    return painterPen;
}

struct PainterStroke {
    QPen pen;
    std::vector<QPoint> points;
};

// The strokes a redraw gives its surface, recorded once; false when the curves drew anything but lines.
bool RecordStrokes(const CSessionData& session, BOOL ownPenStyle, std::vector<PainterStroke>& strokes) {
    testsupport::RecordingDC recording;
    session.DrawAllChannels(&recording, 0, 0, kPlotWidth, kPlotHeight, FALSE, ownPenStyle, FALSE, FALSE,
                            FALSE);
    for (const testsupport::DrawCall& call : recording.Calls())
        if (call.kind == testsupport::DrawCall::Polyline || call.kind == testsupport::DrawCall::Polygon)
            return false;
    for (const testsupport::Stroke& stroke : recording.Strokes()) {
        if (stroke.points.size() < 2)
            continue;
        std::vector<QPoint> points;
        points.reserve(stroke.points.size());
        for (const CPoint point : stroke.points)
            points.emplace_back(point.x, point.y);
        strokes.push_back({PainterPenOf(stroke.pen), std::move(points)});
    }
    return true;
}

void PaintStrokes(QImage& image, const std::vector<PainterStroke>& strokes) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen* current = nullptr;
    for (const PainterStroke& stroke : strokes) {
        if (!current || *current != stroke.pen) {
            painter.setPen(stroke.pen);
            current = &stroke.pen;
        }
        painter.drawPolyline(stroke.points.data(), static_cast<int>(stroke.points.size()));
    }
}

void PaintThroughSurface(QImage& image, const CSessionData& session, BOOL ownPenStyle) {
    image.fill(Qt::white);
    CPainterDC dc(image);
    session.DrawAllChannels(&dc, 0, 0, kPlotWidth, kPlotHeight, FALSE, ownPenStyle, FALSE, FALSE, FALSE);
    dc.Flush();
}

// Clearing the image, which every redraw below includes.
void FillOnly(benchmark::State& state) {
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Times one redraw per iteration after one untimed; answers the time per redraw.
template <typename Redraw>
double TimeRedraws(benchmark::State& state, Redraw redraw) {
    redraw();
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        redraw();
        watch.Stop();
    }
    return watch.Nanoseconds() / static_cast<double>(state.iterations());
}

// The session of the case at full zoom-out: level 10000 at N = 1e8, level 100 at N = 1e6.
CSessionData* PrepareRedraw(benchmark::State& state, const RedrawCase& redraw) {
    CSessionData* session = OpenSession(state, *redraw.pair);
    if (!session)
        return nullptr;
    const ViewRange whole = RangeOf(kFullZoomOut, *session);
    session->SetViewRange(whole.first, whole.last);
    return session;
}

void RedrawThroughPlainPainter(benchmark::State& state, const RedrawCase& redraw) {
    CSessionData* session = PrepareRedraw(state, redraw);
    if (!session)
        return;
    const ChannelPenStyles styles(*session, redraw.pens);
    const BOOL ownPenStyle = redraw.pens.ownStyle ? TRUE : FALSE;
    std::vector<PainterStroke> strokes;
    if (!RecordStrokes(*session, ownPenStyle, strokes)) {
        state.SkipWithError("the curves drew something other than lines");
        return;
    }
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    const double perRedraw = TimeRedraws(state, [&] { PaintStrokes(image, strokes); });
    bench::RecordReferenceTime(redraw.name, perRedraw);
    state.counters["painted_pixels"] = static_cast<double>(bench::PaintedPixels(image));
}

void RedrawThroughPainterDC(benchmark::State& state, const RedrawCase& redraw) {
    CSessionData* session = PrepareRedraw(state, redraw);
    if (!session)
        return;
    const ChannelPenStyles styles(*session, redraw.pens);
    const BOOL ownPenStyle = redraw.pens.ownStyle ? TRUE : FALSE;
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    const double perRedraw = TimeRedraws(state, [&] { PaintThroughSurface(image, *session, ownPenStyle); });
    bench::ReportRatioToReference(state, "x_plain_QPainter", redraw.name, perRedraw);
    if (redraw.pair == &bench::kSines1e8 && !redraw.pens.ownStyle)
        bench::RecordReferenceTime(kLongSessionSurfaceRedraw, perRedraw);
    else if (redraw.pair == &bench::kSines1e6)
        bench::ReportRatioToReference(state, "x_N=1e8", kLongSessionSurfaceRedraw, perRedraw);

    // The picture must be the plain painter's, or the comparison would be of different work.
    std::vector<PainterStroke> strokes;
    RecordStrokes(*session, ownPenStyle, strokes);
    QImage plain(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    PaintStrokes(plain, strokes);
    state.counters["painted_pixels"] = static_cast<double>(bench::PaintedPixels(image));
    state.counters["pixels_unlike_plain"] = static_cast<double>(bench::DifferingPixels(image, plain));
}

// ---------------------------------------------------------------------------------------------------------
// Labels

// Labels spread evenly over the long session's whole view, each bound to its first channels (the analog ones
// first, then the digital ones) with their value boxes stacked down the plot.
std::vector<CLabel> LabelsOver(const CSessionData& session, int labelCount, int channelsEach) {
    const double first = session.GetViewStart();
    const double span = session.GetViewEnd() - first;
    std::vector<CLabel> labels(static_cast<std::size_t>(labelCount));
    for (int i = 0; i < labelCount; ++i) {
        CLabel& label = labels[static_cast<std::size_t>(i)];
        label.SetSession(&session);
        label.SetName(FormatText("L%d", i));
        label.SetPosition(first + span * (i + 0.5) / labelCount);
        label.SetColor(RGB(255, 0, 255));
        for (int number = 0; number < channelsEach; ++number) {
            label.SetChannel(number, 1);
            label.SetValueY(number, 20 + 10 * number);
        }
    }
    return labels;
}

// The label steps of the main graph's redraw: lines and value boxes, then flags.
void DrawLabels(CDC& dc, std::vector<CLabel>& labels, const CSessionData& session) {
    const double first = session.GetViewStart();
    const double last = session.GetViewEnd();
    for (CLabel& label : labels)
        label.DrawLine(&dc, 0, 0, kPlotWidth, kPlotHeight, first, last, FALSE, FALSE);
    for (CLabel& label : labels)
        label.DrawValueBoxes(&dc, 0, 0, kPlotWidth, kPlotHeight, first, last, FALSE, FALSE);
    for (CLabel& label : labels)
        label.DrawFlag(&dc, 0, 0, kPlotWidth, kPlotHeight, first, last, FALSE, FALSE);
}

struct LabelCase {
    const char* name;
    int labels;
    int channelsEach;
};

constexpr LabelCase kTenLabels{"10_labels_x_8_channels", 10, 8};
constexpr LabelCase kWorstLabels{"100_labels_x_96_channels", 100, kChannelCount};
constexpr const char* kRedrawWithoutLabels = "labels/redraw_without_labels";
constexpr const char* kPlainTexts = "labels/plain_QPainter_texts";

// The whole main-graph redraw at full zoom-out, curves and then labels, through CPainterDC.
void RedrawWithLabels(benchmark::State& state, const LabelCase& labelCase) {
    CSessionData* session = PrepareRedraw(state, kRedrawCases[0]);
    if (!session)
        return;
    std::vector<CLabel> labels = LabelsOver(*session, labelCase.labels, labelCase.channelsEach);
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    const double perRedraw = TimeRedraws(state, [&] {
        image.fill(Qt::white);
        CPainterDC dc(image);
        dc.SetBkColor(RGB(255, 255, 255));
        session->DrawAllChannels(&dc, 0, 0, kPlotWidth, kPlotHeight, FALSE, FALSE, FALSE, FALSE, FALSE);
        DrawLabels(dc, labels, *session);
        dc.Flush();
    });
    if (labelCase.labels == 0) {
        bench::RecordReferenceTime(kRedrawWithoutLabels, perRedraw);
        return;
    }
    bench::ReportRatioToReference(state, "x_without_labels", kRedrawWithoutLabels, perRedraw);
    state.counters["value_boxes"] = labelCase.labels * labelCase.channelsEach;
}

// The texts the label part writes, where it writes them and in which colour, recorded once.
struct PlacedText {
    QPoint at;
    QString text;
    QColor color;
};

std::vector<PlacedText> RecordLabelTexts(std::vector<CLabel>& labels, const CSessionData& session) {
    testsupport::RecordingDC recording;
    DrawLabels(recording, labels, session);
    std::vector<PlacedText> texts;
    for (const testsupport::DrawCall& call : recording.CallsOf(testsupport::DrawCall::Text)) {
        const COLORREF color = call.textStyle.textColor;
        texts.push_back({QPoint(call.points[0].x, call.points[0].y), QString::fromStdString(call.text),
                         QColor(GetRValue(color), GetGValue(color), GetBValue(color))});
    }
    return texts;
}

// The label part alone (lines, value boxes: reading, formatting, measuring and writing each value, flags)
// against writing the same texts at the same places with the plain painter's text call. Only the drawing is
// timed, the clearing of the image is not.
template <typename Draw>
double TimeDrawingOnClearImage(benchmark::State& state, QImage& image, Draw draw) {
    image.fill(Qt::white);
    draw();
    bench::Stopwatch watch;
    for (auto _ : state) {
        image.fill(Qt::white);
        watch.Start();
        draw();
        watch.Stop();
    }
    return watch.Nanoseconds() / static_cast<double>(state.iterations());
}

void PlainLabelTexts(benchmark::State& state) {
    CSessionData* session = PrepareRedraw(state, kRedrawCases[0]);
    if (!session)
        return;
    std::vector<CLabel> labels = LabelsOver(*session, kWorstLabels.labels, kWorstLabels.channelsEach);
    const std::vector<PlacedText> texts = RecordLabelTexts(labels, *session);
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(15);
    font.setStyleStrategy(QFont::NoAntialias);
    const double perDraw = TimeDrawingOnClearImage(state, image, [&] {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
        for (const PlacedText& text : texts) {
            painter.setPen(text.color);
            painter.drawText(text.at, text.text);
        }
    });
    bench::RecordReferenceTime(kPlainTexts, perDraw);
    state.counters["texts"] = static_cast<double>(texts.size());
}

void LabelPartThroughPainterDC(benchmark::State& state) {
    CSessionData* session = PrepareRedraw(state, kRedrawCases[0]);
    if (!session)
        return;
    std::vector<CLabel> labels = LabelsOver(*session, kWorstLabels.labels, kWorstLabels.channelsEach);
    const std::size_t texts = RecordLabelTexts(labels, *session).size();
    if (texts != static_cast<std::size_t>(kWorstLabels.labels * kWorstLabels.channelsEach)) {
        state.SkipWithError("the labels did not write a value box for every channel");
        return;
    }
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    const double perDraw = TimeDrawingOnClearImage(state, image, [&] {
        CPainterDC dc(image);
        dc.SetBkColor(RGB(255, 255, 255));
        DrawLabels(dc, labels, *session);
        dc.Flush();
    });
    bench::ReportRatioToReference(state, "x_plain_QPainter_texts", kPlainTexts, perDraw);
    state.counters["texts"] = static_cast<double>(texts);
}

// ---------------------------------------------------------------------------------------------------------
// HitTest

// Every form's hit tests on the grid.
void HitTests(benchmark::State& state, const ViewCase& view) {
    CSessionData* session = OpenSession(state, bench::kSines1e8);
    if (!session || !ShowRange(state, *session, view))
        return;
    bench::HitTestGrid grid(*session, kPlotWidth, kPlotHeight);
    grid.WarmUp();
    grid.TimeCalls(state);
}

// ---------------------------------------------------------------------------------------------------------

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("Curves/data/floor/surface_only/vertices_of_a_column_form", SurfaceOnly)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Curves/data/N=1e8/floor/raw_min_max/one_pass_over_records",
                                 OnePassOverRecords)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const ViewCase& view : kViewCases)
        benchmark::RegisterBenchmark((std::string("Curves/data/N=1e8/") + view.form).c_str(),
                                     DataThroughCountingSurface, bench::kSparse1e8, view)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("Curves/data/N=1e8/") + kRawExtremesAcrossWindows.form).c_str(),
                                 DataThroughCountingSurface, bench::kSparse1e8, kRawExtremesAcrossWindows)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    benchmark::RegisterBenchmark("Redraw/fill_only", FillOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Redraw/N=1e8/sines/data_part_only/counting_surface",
                                 DataThroughCountingSurface, bench::kSines1e8, kFullZoomOut)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Redraw/N=1e6/sines/data_part_only/counting_surface",
                                 DataThroughCountingSurface, bench::kSines1e6, kShortFullZoomOut)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const RedrawCase& redraw : kRedrawCases) {
        benchmark::RegisterBenchmark((std::string("Redraw/") + redraw.name + "/plain_QPainter").c_str(),
                                     RedrawThroughPlainPainter, redraw)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Redraw/") + redraw.name + "/CPainterDC").c_str(),
                                     RedrawThroughPainterDC, redraw)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }

    for (const LabelCase& labels : {LabelCase{"no_labels", 0, 0}, kTenLabels, kWorstLabels})
        benchmark::RegisterBenchmark((std::string("Labels/N=1e8/sines/redraw/") + labels.name).c_str(),
                                     RedrawWithLabels, labels)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark("Labels/N=1e8/sines/100_labels_x_96_channels/texts_only/plain_QPainter",
                                 PlainLabelTexts)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Labels/N=1e8/sines/100_labels_x_96_channels/label_part/CPainterDC",
                                 LabelPartThroughPainterDC)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    for (const ViewCase& view : kViewCases)
        benchmark::RegisterBenchmark((std::string("HitTest/N=1e8/") + view.form).c_str(), HitTests, view)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("HitTest/N=1e8/") + kRawExtremesAcrossWindows.form).c_str(),
                                 HitTests, kRawExtremesAcrossWindows)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
