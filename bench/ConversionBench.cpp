// The conversion the user waits for after pressing "Преобразовать", on a card whose ring holds one long
// session: 1,000,000 blocks (512 MB) of 8 analog channels of 16 bits and 16 digital channels, 28 samples
// per block, the run wrapping at the ring's end. The card is read into the page cache first.
//
// - Into a session pair (about 950 MB of .gv and 27 MB of .ext) in the data folder, on the same disk, against
//   copying: reading the same ring and writing as many bytes into two files, 1 MiB per call, neither with
//   fsync. Each iteration does both, the copy untimed by the framework, so that the ratio (x_copy, goal: at
//   most 1.5) compares runs made at the same moments; between them the disk's dirty pages are written back
//   and the outputs removed, outside both measurements, so that neither pays for the other's writes.
// - Into a text table (about four times the bytes of the .gv), with no bound.
//
// The worker runs on the benchmark's thread, so its messages to the stand-in dialog are direct calls.

#include "bench/BenchData.h"

#include "card/RgdBlockStamp.h"
#include "card/RgdSamples.h"
#include "card/RgdSessionHeader.h"
#include "card/SessionConversion.h"
#include "card/format/RgdHeader.h"
#include "platform/core/MessageTarget.h"
#include "session/file/SessionFileFormat.h"
#include "tests/support/CardFileBuilder.h"
#include "tests/support/ResultReceiver.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using testsupport::CardFileBuilder;

constexpr std::uint32_t kBlocks = 1'000'000;
// The run starts a third into the ring and wraps at its end.
constexpr std::uint64_t kRunStart = kBlocks / 3;
constexpr std::uint16_t kSessionId = 41;
constexpr std::size_t kChunk = std::size_t{1} << 20;

RgdSessionHeader LongSession() {
    RgdSessionHeader header = testsupport::ValidRgdSessionHeader();
    header.SessionId = kSessionId;
    header.AnalogCount = 8;
    header.DigitalCount = 16;
    for (int j = 0; j < 8; ++j)
        header.Analog[j] = {8, -2, 1000, 500, -1000, static_cast<std::int8_t>(j % 2 ? -16 : 16)};
    return header;
}

CardFileBuilder LongSessionCard() {
    CardFileBuilder card =
        CardFileBuilder::Formatted(kRgdPageSize * (1 + kRgdSessionHeaderPages + kBlocks), 1);
    card.SessionHeader(0, LongSession());
    return card;
}

class OpenFile {
public:
    OpenFile(const std::string& path, int flags) : m_fd(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {
        if (m_fd < 0)
            throw std::runtime_error("cannot open " + path);
    }
    ~OpenFile() { ::close(m_fd); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Fd() const { return m_fd; }

    void WriteAt(const std::uint8_t* data, std::size_t size, std::uint64_t offset) const {
        if (::pwrite(m_fd, data, size, static_cast<off_t>(offset)) != static_cast<ssize_t>(size))
            throw std::runtime_error("cannot write");
    }

private:
    int m_fd;
};

// Block n of the run: channel j of sample s rises by j + 1 per sample and starts at a value of the block's
// own, so that the summary of every 100 samples moves; the digital bits count the samples.
void FillBlock(const RgdSessionHeader& header, std::uint32_t number, std::uint8_t* block) {
    EncodeRgdBlockStamp({kSessionId, number}, block);
    std::vector<testsupport::RgdSampleValues> samples(
        static_cast<std::size_t>(RgdSampleLayout(header).SamplesPerBlock()));
    for (int s = 0; s < static_cast<int>(samples.size()); ++s) {
        for (int j = 0; j < header.AnalogCount; ++j) {
            const auto rising =
                static_cast<std::int32_t>((number * 7919u + static_cast<std::uint32_t>(s * (j + 1))) % 30000);
            samples[s].Codes.push_back(header.Analog[j].Width > 0 ? rising : rising - 15000);
        }
        samples[s].Bits = number * 28u + static_cast<std::uint32_t>(s);
    }
    const std::vector<std::uint8_t> payload = testsupport::PackRgdSamples(header, samples);
    std::copy(payload.begin(), payload.end(), block + kRgdBlockStampSize);
}

// Writes every page of the ring, 8 MiB at a time.
void WriteRing(const std::string& path, const RgdHeader& ring, const RgdSessionHeader& header) {
    const OpenFile file(path, O_WRONLY);
    constexpr std::uint64_t kPagesPerWrite = 16'384;
    std::vector<std::uint8_t> pages(kPagesPerWrite * kRgdPageSize);
    for (std::uint64_t q = 0; q < ring.DatPages; q += kPagesPerWrite) {
        const std::uint64_t count = std::min<std::uint64_t>(kPagesPerWrite, ring.DatPages - q);
        std::fill(pages.begin(), pages.end(), std::uint8_t{0});
        for (std::uint64_t p = 0; p < count; ++p) {
            const std::uint64_t age = (q + p + ring.DatPages - kRunStart) % ring.DatPages;
            FillBlock(header, static_cast<std::uint32_t>(age), pages.data() + p * kRgdPageSize);
        }
        file.WriteAt(pages.data(), count * kRgdPageSize, RgdPageOffset(RgdRingPage(ring, q)));
    }
}

bool HasSize(const std::string& path, std::uint64_t size) {
    std::error_code error;
    return std::filesystem::file_size(path, error) == size && !error;
}

// The card's path in the data folder, written on first use under a temporary name and renamed once
// complete; empty, with the benchmark skipped, when it cannot be written.
std::string PrepareCard(benchmark::State& state, const CardFileBuilder& card) {
    const std::string path = bench::DataFolder() + "/card-long-session.rgd";
    try {
        if (!HasSize(path, card.FileBytes())) {
            std::filesystem::create_directories(bench::DataFolder());
            const std::string partial = bench::DataFolder() + "/card-long-session.partial.rgd";
            card.Write(partial);
            WriteRing(partial, card.Header(), LongSession());
            std::filesystem::rename(partial, path);
        }
        bench::ReadWholeFile(path); // into the page cache
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return {};
    }
    return path;
}

// Stands in for the conversion dialog: keeps the result; no profile is loaded.
using ConversionDialog = testsupport::ResultReceiver<UM_CONVERT_DONE>;

// The dialog's buffers for the one session, and its output in the data folder.
class Conversion {
public:
    Conversion(std::string cardPath, const CardFileBuilder& card, bool text)
        : m_cardPath(std::move(cardPath)), m_header(EncodeRgdHeader(card.Header())),
          m_entry(EncodeRgdSessionHeader(LongSession())),
          m_run{kSessionId, 0, static_cast<std::uint32_t>(RgdRingPage(card.Header(), kRunStart)), kBlocks},
          m_pair{m_entry.data(), &m_run}, m_name(OutputFolder() + "/long-session"), m_textFlag(text ? 1 : 0) {
        std::filesystem::create_directories(OutputFolder());
    }

    static std::string OutputFolder() { return bench::DataFolder() + "/conversion-out"; }
    std::string Gv() const { return m_name + ".gv"; }
    std::string Ext() const { return m_name + ".ext"; }
    std::string Txt() const { return m_name + ".txt"; }

    std::optional<LPARAM> Run() {
        m_dialog.Result.reset();
        auto job = std::make_unique<ConvertSessionsJob>();
        job->Dialog = &m_dialog;
        job->Path = m_cardPath;
        job->Header = m_header.data();
        job->SessionCount = 1;
        job->Pairs = &m_pair;
        job->ProfileIds = &m_profileId;
        job->Names = &m_name;
        job->TextFlags = &m_textFlag;
        job->Selected[0] = 1;
        ConvertSessionsThread(std::move(job));
        return m_dialog.Result;
    }

    void RemoveOutputs() const {
        for (const std::string& file : {Gv(), Ext(), Txt()})
            std::filesystem::remove(file);
    }

private:
    std::string m_cardPath;
    RgdPage m_header;
    std::vector<std::uint8_t> m_entry;
    SessionRun m_run;
    SessionRunPair m_pair;
    std::string m_name;
    std::int32_t m_profileId = 0;
    std::int32_t m_textFlag;
    ConversionDialog m_dialog;
};

// Reads the ring of the card and writes outputBytes[k] bytes into file k, 1 MiB per call: the input's
// chunks as long as there are any, then the last one again.
void CopyRing(const std::string& cardPath, std::uint64_t ringOffset, std::uint64_t ringBytes,
              const std::vector<std::pair<std::string, std::uint64_t>>& outputs) {
    const OpenFile card(cardPath, O_RDONLY);
    if (::lseek(card.Fd(), static_cast<off_t>(ringOffset), SEEK_SET) < 0)
        throw std::runtime_error("cannot seek in " + cardPath);
    static std::vector<std::uint8_t> buffer(kChunk);
    std::uint64_t read = 0;
    for (const auto& [path, bytes] : outputs) {
        const OpenFile out(path, O_WRONLY | O_CREAT | O_TRUNC);
        for (std::uint64_t written = 0; written < bytes;) {
            if (read < ringBytes) {
                const ssize_t got =
                    ::read(card.Fd(), buffer.data(), std::min<std::uint64_t>(kChunk, ringBytes - read));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                    throw std::runtime_error("cannot read " + cardPath);
                read += static_cast<std::uint64_t>(got);
            }
            const std::size_t size = std::min<std::uint64_t>(kChunk, bytes - written);
            if (::write(out.Fd(), buffer.data(), size) != static_cast<ssize_t>(size))
                throw std::runtime_error("cannot write " + path);
            written += size;
        }
    }
}

std::uint64_t FileSize(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

void ConvertToSessionPair(benchmark::State& state) {
    const CardFileBuilder card = LongSessionCard();
    const std::string cardPath = PrepareCard(state, card);
    if (cardPath.empty())
        return;
    Conversion conversion(cardPath, card, false);
    const std::uint64_t ringOffset = RgdPageOffset(RgdRingPage(card.Header(), 0));
    const std::uint64_t ringBytes = RgdPageOffset(card.Header().DatPages);
    const std::string copyPrefix = Conversion::OutputFolder() + "/copy";

    bench::Stopwatch convertWatch;
    bench::Stopwatch copyWatch;
    std::optional<LPARAM> result;
    std::uint64_t gvBytes = 0;
    std::uint64_t extBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        conversion.RemoveOutputs();
        bench::WriteBackDataFolder();
        state.ResumeTiming();
        convertWatch.Start();
        result = conversion.Run();
        convertWatch.Stop();

        state.PauseTiming();
        gvBytes = FileSize(conversion.Gv());
        extBytes = FileSize(conversion.Ext());
        bench::WriteBackDataFolder();
        copyWatch.Start();
        CopyRing(cardPath, ringOffset, ringBytes,
                 {{copyPrefix + ".gv", gvBytes}, {copyPrefix + ".ext", extBytes}});
        copyWatch.Stop();
        std::filesystem::remove(copyPrefix + ".gv");
        std::filesystem::remove(copyPrefix + ".ext");
        state.ResumeTiming();
    }
    const std::int64_t samples = std::int64_t{kBlocks} * 28;
    const auto expectedGvBytes =
        static_cast<std::uint64_t>(GvHeaderSize(kGv3x) + samples * SampleRecordSize(8, 16));
    if (result != kConvertDone || gvBytes != expectedGvBytes) {
        state.SkipWithError("the session was not converted");
        return;
    }
    conversion.RemoveOutputs();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(ringBytes));
    state.counters["written"] = bench::ByteCounter(static_cast<double>(gvBytes + extBytes));
    state.counters["x_copy"] = convertWatch.Nanoseconds() / copyWatch.Nanoseconds();
}

void ConvertToTextTable(benchmark::State& state) {
    const CardFileBuilder card = LongSessionCard();
    const std::string cardPath = PrepareCard(state, card);
    if (cardPath.empty())
        return;
    Conversion conversion(cardPath, card, true);
    std::optional<LPARAM> result;
    std::uint64_t txtBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        conversion.RemoveOutputs();
        bench::WriteBackDataFolder();
        state.ResumeTiming();
        result = conversion.Run();
        state.PauseTiming();
        txtBytes = FileSize(conversion.Txt());
        state.ResumeTiming();
    }
    if (result != kConvertDone || txtBytes == 0) {
        state.SkipWithError("the session was not converted");
        return;
    }
    conversion.RemoveOutputs();
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(RgdPageOffset(card.Header().DatPages)));
    state.counters["written"] = bench::ByteCounter(static_cast<double>(txtBytes));
}

} // namespace

BENCHMARK(ConvertToSessionPair)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(ConvertToTextTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
