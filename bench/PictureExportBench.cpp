// The picture export with a long session (N = 1e8, 32 analog and 64 digital channels, all visible):
//  - Paint: one paint of the export dialog's view over the whole session (the 1024 x 768 picture drawn
//    through CPainterDC, its pixels read back, the picture stretched into the view), against the main graph's
//    full redraw of the same session at 1920 x 1000 through the same surface, in the same run.
//  - Save: the picture saved as a BMP against writing the same bytes to the same file with one plain write,
//    and saved as a JPEG; each run starts on a removed file with the disk's dirty pages written back.
//  - Worker: the worker's whole run from the copied picture to its outcome, both file types, its messages
//    answered at once.

#include "bench/BenchData.h"
#include "bench/PlainZeroWrite.h"
#include "bench/WorkerOutcome.h"

#include "platform/core/MessageTarget.h"
#include "platform/core/RgbImage.h"
#include "platform/ui/PainterDC.h"
#include "session/export/PictureExportThread.h"
#include "tests/support/MappedSessionPair.h"
#include "tools/GExportView.h"

#include <QImage>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRedrawWidth = 1920;
constexpr int kRedrawHeight = 1000;
// The preview's size in the dialog at the usual dialog font.
constexpr int kViewWidth = 525;
constexpr int kViewHeight = 394;
constexpr const char* kFullRedraw = "picture/full_redraw_1920x1000";
constexpr const char* kPlainBmpWrite = "picture/plain_write_of_the_bmp_bytes";

CSessionData* OpenSession(benchmark::State& state) {
    static std::unique_ptr<testsupport::MappedSessionPair> mapped;
    const std::string gvPath = bench::PreparePair(state, bench::kSines1e8);
    if (gvPath.empty())
        return nullptr;
    if (!mapped)
        mapped = std::make_unique<testsupport::MappedSessionPair>(gvPath);
    if (!mapped->Session().IsOpen()) {
        state.SkipWithError("the session object did not open the pair");
        return nullptr;
    }
    CSessionData& session = mapped->Session();
    session.SetViewRange(0, static_cast<double>(session.GetSampleCount() - 1));
    return &session;
}

template <typename Work>
double TimePerRun(benchmark::State& state, Work work) {
    work();
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        work();
        watch.Stop();
    }
    return watch.Nanoseconds() / static_cast<double>(state.iterations());
}

// The main graph's curves at full zoom-out, as the drawing benchmarks redraw them.
void FullRedraw(benchmark::State& state) {
    CSessionData* session = OpenSession(state);
    if (!session)
        return;
    QImage image(kRedrawWidth, kRedrawHeight, QImage::Format_RGB32);
    const double perRedraw = TimePerRun(state, [&] {
        image.fill(Qt::white);
        CPainterDC dc(image);
        session->DrawAllChannels(&dc, 0, 0, kRedrawWidth, kRedrawHeight, FALSE, FALSE, FALSE, FALSE, FALSE);
        dc.Flush();
    });
    bench::RecordReferenceTime(kFullRedraw, perRedraw);
}

void ViewPaint(benchmark::State& state) {
    CSessionData* session = OpenSession(state);
    if (!session)
        return;
    CGExportView view;
    view.resize(kViewWidth, kViewHeight);
    view.SetSession(session);
    // The window's paint into an image of its size, as the backing store takes it on the desktop.
    QImage window(kViewWidth, kViewHeight, QImage::Format_RGB32);
    const double perPaint = TimePerRun(state, [&] { view.render(&window); });
    bench::ReportRatioToReference(state, "x_full_redraw", kFullRedraw, perPaint);
    std::int64_t drawn = 0;
    for (const COLORREF pixel : view.GetPixels())
        drawn += pixel != view.GetPixels().front() ? 1 : 0;
    state.counters["drawn_pixels"] = static_cast<double>(drawn);
}

// A picture with something in every row, as the export's pictures have.
std::vector<COLORREF> Picture() {
    std::vector<COLORREF> pixels(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 97 < 3 ? RGB(0, 0, 0) : RGB(255, 255, 240);
    return pixels;
}

platform::RgbImage ImageOf(const std::vector<COLORREF>& pixels) {
    platform::RgbImage image(kPictureWidth, kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            image.SetPixel(x, y, pixels[static_cast<std::size_t>(y) * kPictureWidth + x]);
    return image;
}

std::string Target(const char* name) {
    return bench::DataFolder() + "/" + name;
}

// Every run starts clean and only the write itself is timed.
template <typename Write>
double TimeCleanWrites(benchmark::State& state, const std::string& path, Write write) {
    double total = 0;
    for (auto _ : state) {
        bench::StartClean(path);
        const double seconds = bench::TimedSeconds([&] {
            if (!write())
                state.SkipWithError("the write failed");
        });
        state.SetIterationTime(seconds);
        total += seconds;
    }
    return total / static_cast<double>(state.iterations()) * 1e9;
}

void PlainBmpWrite(benchmark::State& state) {
    const std::string path = Target("picture-plain.bmp");
    if (!ImageOf(Picture()).Save(path, platform::ImageFileType::Bmp)) {
        state.SkipWithError("the picture could not be saved");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const double perWrite = TimeCleanWrites(state, path, [&] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool written =
            fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        written = fd >= 0 && ::close(fd) == 0 && written;
        return written;
    });
    bench::RecordReferenceTime(kPlainBmpWrite, perWrite);
    state.counters["bytes"] = bench::ByteCounter(static_cast<double>(bytes.size()));
}

void SaveImage(benchmark::State& state, platform::ImageFileType type) {
    const platform::RgbImage image = ImageOf(Picture());
    const std::string path = Target(type == platform::ImageFileType::Bmp ? "picture.bmp" : "picture.jpg");
    const double perSave = TimeCleanWrites(state, path, [&] { return image.Save(path, type); });
    if (type == platform::ImageFileType::Bmp)
        bench::ReportRatioToReference(state, "x_plain_write", kPlainBmpWrite, perSave);
    state.counters["file_bytes"] = bench::ByteCounter(static_cast<double>(std::filesystem::file_size(path)));
}

void WorkerRun(benchmark::State& state, const char* name) {
    const std::vector<COLORREF> pixels = Picture();
    const std::string path = Target(name);
    bench::WorkerOutcome<UM_EXPORT_DONE> dialog;
    TimeCleanWrites(state, path, [&] {
        auto job = std::make_unique<PictureExportJob>();
        job->Dialog = &dialog;
        job->Pixels = pixels;
        job->Path = path;
        ExportPictureThread(std::move(job));
        return dialog.Result == kPictureExportDone;
    });
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("Picture/N=1e8/sines/full_redraw_1920x1000/CPainterDC", FullRedraw)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Picture/N=1e8/sines/export_view_paint/whole_session", ViewPaint)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Picture/save/bmp/plain_write_of_the_same_bytes", PlainBmpWrite)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("Picture/save/bmp", SaveImage, platform::ImageFileType::Bmp)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("Picture/save/jpeg", SaveImage, platform::ImageFileType::Jpeg)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("Picture/worker_whole_run/bmp", WorkerRun, "worker.bmp")
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("Picture/worker_whole_run/jpeg", WorkerRun, "worker.jpg")
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    return true;
}();

} // namespace
