/*
 * Runs the conversion of card sessions into .gv and .ext pairs or .txt tables end to end. Each
 * test builds a card image through PutSession and PutBlocks, lists its sessions, and calls
 * Convert. Convert writes the card, packs the header, table entries and runs into a
 * ConvertSessionsJob, and runs ConvertSessionsThread on a worker. Meanwhile the test thread pumps
 * the worker's messages into ConversionDialog until the done message arrives. Message boxes go to
 * RecordingShell, which answers from planned answers, and the stop button is the global
 * g_bStopConvert, which the fixture clears. The files are then checked byte by byte, through the
 * session reader, or against the folder as it was before a write fault.
 */
#include "card/SessionConversion.h"

#include "card/BlockUnpacker.h"
#include "card/ConversionPaths.h"
#include "card/ProfileDatabase.h"
#include "card/ProfileDefaults.h"
#include "card/ProfileRecords.h"
#include "card/RgdBlockStamp.h"
#include "card/RgdSamples.h"
#include "card/RgdSessionHeader.h"
#include "card/RgdTime.h"
#include "card/SessionBlockWalk.h"
#include "card/format/RgdHeader.h"
#include "platform/core/ExclusiveFile.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "platform/core/WorkerThread.h"
#include "platform/core/WriteFaults.h"
#include "session/file/SessionFileFormat.h"
#include "session/file/SessionPairCheck.h"
#include "session/output/BufferedOutput.h"
#include "session/output/FourDecimals.h"
#include "tests/support/CardFileBuilder.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/OtherProcess.h"
#include "tests/support/ProfileDatabase.h"
#include "tests/support/QueueMessageDelivery.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteUnderFault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::CardFileBuilder;
using testsupport::ShellCall;

// Stands in for the conversion dialog: logs the messages in the order they arrive, answers a profile load
// with the profile it holds (0 without one), and lets a test act on a message as the user would. The files
// the worker is about to write and the sessions it leaves unwritten are kept apart from the log.
class ConversionDialog : public CMessageTarget {
public:
    // A static table routes each conversion message to its handler. kMap links it with
    // CMessageTarget's own map.
    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnMessage<UM_PROGRESS_RANGE, &ConversionDialog::OnProgressRange>(),
            OnMessage<UM_PROGRESS_POS, &ConversionDialog::OnProgressPos>(),
            OnMessage<UM_TOTAL_PROGRESS_RANGE, &ConversionDialog::OnTotalProgressRange>(),
            OnMessage<UM_TOTAL_PROGRESS_POS, &ConversionDialog::OnTotalProgressPos>(),
            OnMessage<UM_FILE_STATUS_TEXT, &ConversionDialog::OnStatusText>(),
            OnMessage<UM_CONVERT_LOAD_PROFILE, &ConversionDialog::OnLoadProfile>(),
            OnMessage<UM_CONVERT_RELEASE_OUTPUT, &ConversionDialog::OnReleaseOutput>(),
            OnMessage<UM_CONVERT_SESSION_UNWRITTEN, &ConversionDialog::OnSessionUnwritten>(),
            OnMessage<UM_CONVERT_DONE, &ConversionDialog::OnConvertDone>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

    // Each progress, status, profile-request and done message, as text in arrival order. Convert
    // clears it before each run.
    std::vector<std::string> Log;
    std::optional<ProfileRecord> Profile;
    // Called after each entry is logged, on the test thread. Tests use it to press stop at a
    // chosen point in the run.
    std::function<void(const std::string& entry)> OnLogged;
    // Set by the done message, which ends Convert's message loop. Convert resets it before each
    // run.
    std::optional<LPARAM> Result;
    // The done message's WPARAM: how many blocks were filled in because their numbers were
    // missing.
    WPARAM MissingBlocks = 0;
    // The path list of each release request, in order. It stays empty when the run never asks.
    std::vector<std::vector<std::string>> Released;
    // What the viewer does when the files are to be written; nothing by default.
    std::function<void(const std::vector<std::string>& files)> OnRelease;
    // Indexes of listed sessions left without files, taken from the message's WPARAM.
    std::vector<int> Unwritten;

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    // Every logged message answers 0; only a profile load with a profile held answers otherwise.
    LRESULT Logged(const std::string& entry) {
        Log.push_back(entry);
        if (OnLogged)
            OnLogged(entry);
        return 0;
    }
    LRESULT OnProgressRange(WPARAM w, LPARAM) { return Logged("range " + std::to_string(w)); }
    LRESULT OnProgressPos(WPARAM w, LPARAM) { return Logged("pos " + std::to_string(w)); }
    LRESULT OnTotalProgressRange(WPARAM w, LPARAM) { return Logged("total range " + std::to_string(w)); }
    LRESULT OnTotalProgressPos(WPARAM w, LPARAM) { return Logged("total " + std::to_string(w)); }
    // The LPARAM is read as a NUL-terminated string, and the entry keeps its own copy.
    LRESULT OnStatusText(WPARAM, LPARAM l) {
        return Logged("status " + std::string(reinterpret_cast<const char*>(l)));
    }
    // Logs the id even when no profile is held, so the log counts each request. When one is held,
    // it is copied into the worker's record through the LPARAM pointer.
    LRESULT OnLoadProfile(WPARAM id, LPARAM record) {
        Logged("profile " + std::to_string(id));
        if (!Profile)
            return 0;
        *reinterpret_cast<ProfileRecord*>(record) = *Profile;
        return 1;
    }
    // The LPARAM points to the list of paths about to be written. It is copied before OnRelease
    // may close the viewer's holds on those paths.
    LRESULT OnReleaseOutput(WPARAM, LPARAM l) {
        const auto& files = *reinterpret_cast<const std::vector<std::string>*>(l);
        Released.push_back(files);
        if (OnRelease)
            OnRelease(files);
        return 0;
    }
    LRESULT OnSessionUnwritten(WPARAM w, LPARAM) {
        Unwritten.push_back(static_cast<int>(w));
        return 0;
    }
    // WPARAM carries the filled-block count and LPARAM the result code, logged as "done w l".
    LRESULT OnConvertDone(WPARAM w, LPARAM l) {
        Result = l;
        MissingBlocks = w;
        return Logged("done " + std::to_string(w) + " " + std::to_string(l));
    }
};

// A session as the dialog lists it: its table entry, its run of ring pages, and the user's choices.
struct Listed {
    RgdSessionHeader Header;
    // Session id, first block number, absolute page of the first block and block count, in the
    // order PutSession fills them.
    SessionRun Run;
    std::string Name; // inside the test's folder
    // Handed to the dialog's profile request, which answers from Profile whatever the id is.
    std::int32_t ProfileId = 0;
    // Makes the session a .txt table instead of a .gv and .ext pair.
    bool Text = false;
    // Copied into the job's Selected flag for this session.
    bool Selected = true;
};

// The valid test header with its session id replaced. Going by the other tests, it keeps device id
// 9, the start 2011-03-14 10:20:30, two analog and three digital channels, and 101 samples per
// block.
RgdSessionHeader Session(std::uint16_t id) {
    RgdSessionHeader header = testsupport::ValidRgdSessionHeader();
    header.SessionId = id;
    return header;
}

// n analog channels of one width and no digital ones.
RgdSessionHeader AnalogSession(std::uint16_t id, int analogCount, std::int8_t width) {
    RgdSessionHeader header = Session(id);
    header.AnalogCount = static_cast<std::uint8_t>(analogCount);
    header.DigitalCount = 0;
    // Each descriptor gets unit 8, exponent 0, range 100, nominal 50, low -100 and the given
    // width. Five 16-bit channels make 10-byte samples, 50 to a block.
    for (int j = 0; j < analogCount; ++j)
        header.Analog[j] = {8, 0, 100, 50, -100, width};
    return header;
}

int SamplesPerBlock(const RgdSessionHeader& header) {
    return RgdSampleLayout(header).SamplesPerBlock();
}

using CodeOf = std::function<std::int32_t(std::uint32_t number, int sample, int channel)>;

// The code of channel j in sample s of block `number`: different in every sample, channel and block, and
// within the channel's width (from its lowest code up for a signed width).
CodeOf PatternCodes(const RgdSessionHeader& header) {
    // Example: block 8, sample 1 gives 8,010 on a 16-bit channel 0. On the -12-bit channel 1 it
    // gives 8,011 mod 4,096 = 3,915, shifted down by 2,048 to 1,867.
    return [header](std::uint32_t number, int s, int j) {
        const int width = std::abs(header.Analog[j].Width);
        const std::int64_t value = (std::int64_t{number} * 1000 + s * 10 + j) % (std::int64_t{1} << width);
        return static_cast<std::int32_t>(
            header.Analog[j].Width > 0 ? value : value - (std::int64_t{1} << (width - 1)));
    };
}

// The digital bytes of a sample; bits beyond the session's last channel are set too, as a recorder may.
std::uint64_t PatternBits(std::uint32_t number, int s) {
    // Example: sample 2 of block 4 gives 14, which sets bits 1, 2 and 3.
    return number * 3 + static_cast<std::uint64_t>(s);
}

struct Sample {
    std::vector<std::int32_t> Codes;
    std::uint64_t Bits = 0;
};

std::vector<Sample> BlockSamples(const RgdSessionHeader& header, std::uint32_t number, const CodeOf& codeOf) {
    // The count follows the header's layout, so a block holds exactly as many samples as
    // PackRgdSamples can fit into one payload.
    std::vector<Sample> samples(static_cast<std::size_t>(SamplesPerBlock(header)));
    for (int s = 0; s < static_cast<int>(samples.size()); ++s) {
        for (int j = 0; j < header.AnalogCount; ++j)
            samples[s].Codes.push_back(codeOf(number, s, j));
        samples[s].Bits = PatternBits(number, s);
    }
    return samples;
}

// What the session's .gv should hold for a run with these block numbers: each block's samples, preceded,
// after a step of d > 1, by d - 1 blocks of copies of the sample before.
std::vector<Sample> ExpectedSamples(const RgdSessionHeader& header, const std::vector<std::uint32_t>& numbers,
                                    const CodeOf& codeOf) {
    std::vector<Sample> samples;
    for (std::size_t b = 0; b < numbers.size(); ++b) {
        // Example: numbers 7, 8, 12 insert 3 · 101 copies of block 8's last sample before block
        // 12, 606 samples in all. An equal or falling number inserts nothing.
        if (b > 0 && numbers[b] > numbers[b - 1] + 1) {
            const Sample last = samples.back();
            samples.insert(samples.end(), (numbers[b] - numbers[b - 1] - 1) * SamplesPerBlock(header), last);
        }
        const std::vector<Sample> block = BlockSamples(header, numbers[b], codeOf);
        samples.insert(samples.end(), block.begin(), block.end());
    }
    return samples;
}

int DigitalBit(const Sample& sample, int channel) {
    return static_cast<int>((sample.Bits >> channel) & 1);
}

// The .ext records of the samples: for every 100 of them each channel's highest and lowest value.
std::vector<std::uint8_t> FoldedExtRecords(const RgdSessionHeader& header,
                                           const std::vector<Sample>& samples) {
    std::vector<std::uint8_t> records;
    // A trailing group of fewer than 100 samples makes no record.
    for (std::size_t first = 0; first + kSamplesPerExtRecord <= samples.size();
         first += kSamplesPerExtRecord) {
        const auto run = std::next(samples.begin(), static_cast<std::ptrdiff_t>(first));
        for (int j = 0; j < header.AnalogCount; ++j) {
            const auto [low, high] =
                std::minmax_element(run, run + kSamplesPerExtRecord, [j](const Sample& a, const Sample& b) {
                    return a.Codes[j] < b.Codes[j];
                });
            // Each analog channel adds 8 bytes, the high code then the low one through StoreInt32.
            // Each digital channel then adds a high byte and a low byte, so a record is 8 bytes
            // per analog and 2 per digital channel.
            std::uint8_t pair[8];
            StoreInt32(pair, high->Codes[j]);
            StoreInt32(pair + 4, low->Codes[j]);
            records.insert(records.end(), pair, pair + 8);
        }
        for (int k = 0; k < header.DigitalCount; ++k) {
            // high starts at 0 and low at 1, so one set bit raises high and one clear bit drops
            // low.
            int high = 0;
            int low = 1;
            for (auto s = run; s != run + kSamplesPerExtRecord; ++s) {
                high = std::max(high, DigitalBit(*s, k));
                low = std::min(low, DigitalBit(*s, k));
            }
            records.push_back(static_cast<std::uint8_t>(high));
            records.push_back(static_cast<std::uint8_t>(low));
        }
    }
    return records;
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A missing file gives an empty vector, because the failed stream makes the iterator range
    // empty.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk when the
    // call returns.
    std::ofstream(path, std::ios::binary) << text;
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

std::int64_t GvSampleCount(const std::string& gv, const RgdSessionHeader& header) {
    // Counts the samples from the file size, the kGv3x header size and the record size for both
    // channel counts.
    return SampleCountOfFile(std::filesystem::file_size(gv), kGv3x,
                             SampleRecordSize(header.AnalogCount, header.DigitalCount));
}

// The analog and digital tables of a converted .gv.
std::unique_ptr<ChannelSettingsBlocks> TablesOf(const std::string& gv) {
    const std::vector<std::uint8_t> bytes = FileBytes(gv);
    auto tables = std::make_unique<ChannelSettingsBlocks>();
    // A file shorter than the header leaves the tables as make_unique built them.
    if (bytes.size() >= static_cast<std::size_t>(GvHeaderSize(kGv3x)))
        std::memcpy(tables.get(), bytes.data() + AnalogTableOffset(kGv3x), sizeof *tables);
    return tables;
}

// Record r's pair of analog channel j in the .ext of gv.
CodePair ExtAnalogPair(const std::string& gv, const RgdSessionHeader& header, int r, int j) {
    const std::vector<std::uint8_t> ext = FileBytes(ExtPathOf(gv));
    // The record size depends on both channel counts, and channel j's pair starts 8 · j bytes into
    // its record.
    const std::size_t at = static_cast<std::size_t>(
        ExtHeaderSize(kGv3x) + r * ExtRecordSize(header.AnalogCount, header.DigitalCount) + 8 * j);
    // An .ext too short to hold the pair gives a default CodePair.
    if (ext.size() < at + 8)
        return {};
    return {LoadInt32(ext.data() + at), LoadInt32(ext.data() + at + 4)};
}

SessionPairCheck CheckPair(const std::string& gv) {
    const int gvFile = ::open(gv.c_str(), O_RDONLY | O_CLOEXEC);
    const int extFile = ::open(ExtPathOf(gv).c_str(), O_RDONLY | O_CLOEXEC);
    // ValidateSessionPair reads through the two descriptors, which are closed once it returns.
    const SessionPairCheck check = ValidateSessionPair(kGv3x, gvFile, extFile);
    ::close(gvFile);
    ::close(extFile);
    return check;
}

// Opens the pair with the session object and reads every sample back.
void ExpectSamplesRead(const std::string& gv, const RgdSessionHeader& header,
                       const std::vector<Sample>& samples) {
    testsupport::MappedSessionPair pair(gv);
    const CSessionData& session = pair.Session();
    ASSERT_TRUE(session.IsOpen()) << gv;
    ASSERT_EQ(session.GetSampleCount(), static_cast<std::int64_t>(samples.size())) << gv;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A sample is addressed by a double position, and digital channels are numbered from
        // kFirstDigitalChannel.
        const auto x = static_cast<double>(i);
        for (int j = 0; j < header.AnalogCount; ++j)
            ASSERT_EQ(session.GetChannelCode(j, x), samples[i].Codes[j])
                << gv << " sample " << i << " channel " << j;
        for (int k = 0; k < header.DigitalCount; ++k)
            ASSERT_EQ(session.GetChannelCode(kFirstDigitalChannel + k, x), DigitalBit(samples[i], k))
                << gv << " sample " << i << " digital channel " << k;
    }
}

// The samples read back, and a .ext record of the extremes of every 100 of them: what a run holds when no
// record is completed by samples filled in for missing blocks.
void ExpectPairHolds(const std::string& gv, const RgdSessionHeader& header,
                     const std::vector<Sample>& samples) {
    ExpectSamplesRead(gv, header, samples);
    const std::vector<std::uint8_t> ext = FileBytes(ExtPathOf(gv));
    ASSERT_GE(ext.size(), static_cast<std::size_t>(ExtHeaderSize(kGv3x)));
    // The bytes after the .ext header must equal the records folded from the same samples, in
    // order and with nothing after them.
    EXPECT_EQ(std::vector<std::uint8_t>(ext.begin() + ExtHeaderSize(kGv3x), ext.end()),
              FoldedExtRecords(header, samples))
        << gv;
}

class SessionConversionTest : public ::testing::Test {
protected:
    SessionConversionTest() {
        // Each test installs its own message queue and recording shell, and clears any stop flag
        // an earlier test left set.
        InstallMessageDelivery(&m_delivery);
        platform::InstallShellServices(&m_shell);
        g_bStopConvert = 0;
    }
    ~SessionConversionTest() override {
        // Uninstalled in reverse order, before the members they point to are destroyed.
        platform::InstallShellServices(nullptr);
        InstallMessageDelivery(nullptr);
    }

    std::string Path(const std::string& name) const { return m_dir.File(name); }

    // The viewer holding files as the document holds its open session's, letting go of those the conversion
    // asks it to release; what it held before is let go of first.
    std::vector<platform::ExclusiveFile>& HoldAsTheViewer(const std::vector<std::string>& files) {
        // Clearing closes the earlier holds before the new files are opened.
        m_viewer.clear();
        for (const std::string& file : files)
            m_viewer.push_back(platform::ExclusiveFile::Open(file));
        // Closes every held file named in the release request; files not named stay held.
        m_dialog.OnRelease = [this](const std::vector<std::string>& released) {
            for (platform::ExclusiveFile& hold : m_viewer)
                if (std::ranges::any_of(released, [&](const std::string& f) { return hold.IsFileAt(f); }))
                    hold.Close();
        };
        return m_viewer;
    }

    // Removes what an earlier case left of a session's files, so that no question about them is asked.
    void RemoveOutputs(const std::string& name) const {
        const ConversionPaths paths = ConversionPathsOf(Path(name));
        // std::filesystem::remove returns false for a missing path rather than throwing, so
        // outputs that were never made are fine.
        for (const std::string* file : {&paths.Gv, &paths.Ext, &paths.Txt})
            std::filesystem::remove(*file);
    }

    // Four table entries and a ring of `ringPages` pages.
    static CardFileBuilder Card(std::uint64_t ringPages) {
        // Four entries take 4 · 2,048 / 512 = 16 pages, and with the header page 17 pages come
        // before the ring, so the ring gets exactly ringPages pages. For example, Card(64) is 81
        // pages.
        return CardFileBuilder::Formatted((17 + ringPages) * kRgdPageSize, 4);
    }

    // Blocks of the session with these numbers on consecutive ring pages from ringIndex on, wrapping at the
    // ring's end; their samples follow PatternCodes unless the test gives its own codes.
    void PutBlocks(std::uint64_t ringIndex, const RgdSessionHeader& header,
                   const std::vector<std::uint32_t>& numbers, const CodeOf& codeOf = {}) {
        const CodeOf codes = codeOf ? codeOf : PatternCodes(header);
        for (const std::uint32_t number : numbers) {
            std::vector<testsupport::RgdSampleValues> values;
            for (const Sample& sample : BlockSamples(header, number, codes))
                values.push_back({sample.Codes, sample.Bits});
            // The ring index wraps at the ring's page count, so a run may cross the ring's end.
            // Each block's stamp carries the session id and its number.
            m_card.Block(ringIndex % m_card.Header().DatPages, {header.SessionId, number},
                         testsupport::PackRgdSamples(header, values));
            ++ringIndex;
        }
    }

    // A session with blocks of these numbers from ring page ringIndex on, listed under name.
    Listed PutSession(const RgdSessionHeader& header, std::uint64_t ringIndex,
                      const std::vector<std::uint32_t>& numbers, const std::string& name) {
        PutBlocks(ringIndex, header, numbers);
        // The run records the absolute page of its first block, not its ring index.
        const auto firstPage = static_cast<std::uint32_t>(RgdRingPage(m_card.Header(), ringIndex));
        return {header,
                {header.SessionId, numbers.front(), firstPage, static_cast<std::uint32_t>(numbers.size())},
                name};
    }

    // Writes the card (unless the test took that away) and converts the sessions on a worker thread while
    // this thread plays the dialog; the result the dialog received.
    LPARAM Convert(const std::vector<Listed>& sessions) {
        // Tests that write the card themselves, to set its mode or cut it first, turn m_writeCard
        // off so it is not written over.
        if (m_writeCard)
            m_card.Write(m_cardPath);
        const RgdPage page = EncodeRgdHeader(m_card.Header());
        // Entries go into one buffer, and the pairs point into it. They are built in a second loop
        // only after the last insert, since an insert could move the buffer.
        std::vector<std::uint8_t> table;
        std::vector<SessionRun> runs;
        std::vector<std::int32_t> profileIds;
        std::vector<std::string> names;
        std::vector<std::int32_t> textFlags;
        for (const Listed& listed : sessions) {
            const std::vector<std::uint8_t> entry = EncodeRgdSessionHeader(listed.Header);
            table.insert(table.end(), entry.begin(), entry.end());
            runs.push_back(listed.Run);
            profileIds.push_back(listed.ProfileId);
            names.push_back(Path(listed.Name));
            textFlags.push_back(listed.Text ? 1 : 0);
        }
        std::vector<SessionRunPair> pairs;
        for (std::size_t i = 0; i < sessions.size(); ++i)
            pairs.push_back({table.data() + i * kRgdSessionHeaderSize, &runs[i]});

        // The job holds raw pointers into this function's locals. They stay valid because Join
        // waits for the worker before the locals go.
        auto job = std::make_unique<ConvertSessionsJob>();
        job->Dialog = &m_dialog;
        job->Path = m_cardPath;
        job->Header = page.data();
        job->SessionCount = static_cast<std::int32_t>(sessions.size());
        job->Pairs = pairs.data();
        job->ProfileIds = profileIds.data();
        job->Names = names.data();
        job->TextFlags = textFlags.data();
        for (std::size_t i = 0; i < sessions.size(); ++i)
            job->Selected[i] = sessions[i].Selected ? 1 : 0;
        // Without a test's query the job's FreeSpace is left as it is.
        if (m_freeSpace)
            job->FreeSpace = m_freeSpace;

        // Dialog state is cleared per run, so a test calling Convert in a loop sees only the
        // current run.
        m_dialog.Log.clear();
        m_dialog.Released.clear();
        m_dialog.Unwritten.clear();
        m_dialog.Result.reset();
        platform::WorkerThread worker;
        EXPECT_TRUE(worker.Start(ConvertSessionsThread, std::move(job)));
        // The worker's messages are delivered on this thread, as the dialog would receive them.
        // The loop ends once Result is set or WaitUntilQueued returns false.
        while (!m_dialog.Result && m_delivery.WaitUntilQueued(1))
            m_delivery.Pump();
        worker.Join();
        // A run that never sent its result is recorded as a failure and returns -1.
        if (!m_dialog.Result) {
            ADD_FAILURE() << "the conversion never reported its result";
            return -1;
        }
        return *m_dialog.Result;
    }

    // The message boxes of both kinds as (text, answer).
    std::vector<std::pair<std::string, int>> Boxes() const {
        std::vector<std::pair<std::string, int>> boxes;
        for (const ShellCall& call : m_shell.MessageBoxes())
            boxes.emplace_back(call.text, call.answer);
        return boxes;
    }

    testsupport::TempDir m_dir;
    testsupport::QueueMessageDelivery m_delivery;
    testsupport::RecordingShell m_shell;
    ConversionDialog m_dialog;
    std::vector<platform::ExclusiveFile> m_viewer;
    // Every test starts with a 64-page ring; tests that need another size replace m_card before
    // putting blocks.
    CardFileBuilder m_card = Card(64);
    // Declared after m_dir, whose folder Path uses, so m_dir is built first.
    std::string m_cardPath = Path("data.rgd");
    bool m_writeCard = true;
    // Empty unless a test sets a query.
    FreeSpaceQuery m_freeSpace;
};

TEST_F(SessionConversionTest, ConvertsTheSessionsOfAWrappedCardIntoPairsTheViewerOpens) {
    // A ring of 5,000 pages, oldest block on ring page 1,000: session 12 runs across the ring's end and over
    // more blocks than one read takes in, session 13 (digital channels only) follows it, and session 14,
    // with a missing block, ends before the newest block on ring page 999.
    m_card = Card(5000);
    RgdSessionHeader s12 = Session(12);
    s12.PeriodPs = 10'000'000'000; // 10 ms
    RgdSessionHeader s13 = Session(13);
    s13.AnalogCount = 0;
    s13.DigitalCount = 9;
    RgdSessionHeader s14 = Session(14);
    s14.PeriodPs = 250'000'000; // 250 us
    s14.AnalogCount = 3;
    s14.DigitalCount = 0;
    s14.Analog[0] = {15, 0, 500, 100, -50, 24};
    s14.Analog[1] = {15, 0, 500, 100, -50, -24};
    s14.Analog[2] = {15, 0, 500, 100, -50, 8};
    std::vector<std::uint32_t> numbers12;
    // 4,500 blocks from ring page 1,000 fill pages 1,000 to 4,999 and wrap onto 0 to 499, so block
    // 4,007 lies on ring page 0.
    for (std::uint32_t n = 7; n < 7 + 4500; ++n)
        numbers12.push_back(n);
    std::vector<std::uint32_t> numbers13;
    // Session 13 takes ring pages 500 to 899. Nine digital channels make a 2-byte sample, 253 to a
    // block.
    for (std::uint32_t n = 0; n < 400; ++n)
        numbers13.push_back(n);
    std::vector<std::uint32_t> numbers14 = {3, 4, 5}; // 6 is missing, after 216 samples
    // Session 14's 99 blocks fill ring pages 900 to 998. Its channels take 3, 3 and 1 bytes, 7 in
    // all, so a block holds 72 samples.
    for (std::uint32_t n = 7; n <= 102; ++n)
        numbers14.push_back(n);
    std::vector<Listed> sessions = {PutSession(s12, 1000, numbers12, "s12.gv"),
                                    PutSession(s13, 500, numbers13, "Data.2011/s13"),
                                    PutSession(s14, 900, numbers14, "s14.dat")};
    // Block 103 sits on ring page 999, outside session 14's listed run of 99 blocks, so it is not
    // converted.
    PutBlocks(999, s14, {103});
    sessions[1].ProfileId = 4; // the dialog holds no profile: converted from the descriptors all the same
    // Session 13 goes into a subfolder that must exist beforehand; its name has no extension and
    // gains .gv.
    std::filesystem::create_directory(Path("Data.2011"));

    ASSERT_EQ(Convert(sessions), kConvertDone);
    EXPECT_EQ(m_dialog.MissingBlocks, 1u);
    // No shell service was called: no output existed and nothing failed.
    EXPECT_TRUE(m_shell.Calls().empty());
    const std::string gv12 = Path("s12.gv");
    const std::string gv13 = Path("Data.2011/s13.gv");
    // s14.dat becomes s14.gv, since the listed name's extension is replaced.
    const std::string gv14 = Path("s14.gv");
    // Per session: the bar's range, the file's status, two profile requests, the positions, then
    // the bar, the total and the status reset.
    const auto sessionLog = [](const std::string& gv, std::int32_t profile,
                               std::vector<std::string> positions) {
        std::vector<std::string> log = {"range 65535", "status Write " + gv,
                                        "profile " + std::to_string(profile),
                                        "profile " + std::to_string(profile)};
        log.insert(log.end(), positions.begin(), positions.end());
        log.insert(log.end(), {"pos 0", "total 0", "status "});
        return log;
    };
    std::vector<std::string> expectedLog = {"total range 3", "total 0"};
    // Session 12's positions are 65,535 scaled by 0, 1,000, 2,000, 3,000 and 4,000 of its 4,500
    // blocks, truncated. For example, 65,535 · 1,000 / 4,500 = 14,563.
    for (const auto& part :
         {sessionLog(gv12, 0, {"pos 0", "pos 14563", "pos 29126", "pos 43690", "pos 58253"}),
          std::vector<std::string>{"total 1"}, sessionLog(gv13, 4, {"pos 0"}),
          std::vector<std::string>{"total 2"}, sessionLog(gv14, 0, {"pos 0"}),
          std::vector<std::string>{"total 0", "done 1 0"}})
        expectedLog.insert(expectedLog.end(), part.begin(), part.end());
    EXPECT_EQ(m_dialog.Log, expectedLog);

    struct Expected {
        std::string gv;
        const RgdSessionHeader& header;
        const std::vector<std::uint32_t>& numbers;
        std::int64_t recordedSamples;
        std::int64_t offsetSeconds;
        std::int64_t durationSeconds;
        double periodMicroseconds;
    };
    // recordedSamples counts decoded samples only. Session 14's .gv holds 100 · 72 = 7,200 samples
    // with its filled block, but its record says 7,128.
    const Expected expected[] = {
        {gv12, s12, numbers12, 4500 * 101, 7, 4545, 10'000}, // 7 · 101 · 10 ms = 7.07 s; 454,500 · 10 ms
        {gv13, s13, numbers13, 400 * 253, 0, 101, 1'000},    // 101,200 · 1 ms
        {gv14, s14, numbers14, 99 * 72, 0, 1, 250},          // 3 · 72 · 250 us = 54 ms; 7,128 · 250 us
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.gv);
        const SessionPairCheck check = CheckPair(e.gv);
        ASSERT_TRUE(check.valid);
        // StartTime and EndTime are in microseconds, and both rest on whole seconds.
        const double start = static_cast<double>(*RgdStartSeconds(e.header) + e.offsetSeconds) * 1e6;
        EXPECT_EQ(check.record.SessionId, e.header.SessionId);
        EXPECT_EQ(check.record.DeviceId, 9);
        EXPECT_EQ(check.record.SampleCount, e.recordedSamples);
        EXPECT_EQ(check.record.AnalogChannelCount, e.header.AnalogCount);
        EXPECT_EQ(check.record.DigitalChannelCount, e.header.DigitalCount);
        EXPECT_EQ(check.record.StartTime, start);
        EXPECT_EQ(check.record.EndTime, start + static_cast<double>(e.durationSeconds) * 1e6);
        EXPECT_DOUBLE_EQ(check.record.SamplePeriod, e.periodMicroseconds);
        ExpectPairHolds(e.gv, e.header, ExpectedSamples(e.header, e.numbers, PatternCodes(e.header)));
    }

    // A few samples and summaries by hand: session 12 starts with block 7 (16-bit 7000 and the -12-bit
    // 7001 mod 4096 - 2048), and its first ring page after the wrap holds block 4007.
    testsupport::MappedSessionPair pair12(gv12);
    EXPECT_EQ(pair12.Session().GetChannelCode(0, 0), 7000);
    EXPECT_EQ(pair12.Session().GetChannelCode(1, 0), 857);
    // Sample 4,000 · 101 is the first of block 4,007, read from ring page 0 after the wrap. The
    // mod keeps 4,007,000 within 16 bits.
    EXPECT_EQ(pair12.Session().GetChannelCode(0, 4000 * 101), (4007 * 1000) % 65536);
    // Record 0 covers samples 0 to 99 of block 7: channel 0 runs from 7,000 to 7,990 and channel 1
    // from 857 to 1,847. CodePair holds the high code first.
    EXPECT_EQ(ExtAnalogPair(gv12, s12, 0, 0), (CodePair{7990, 7000}));
    EXPECT_EQ(ExtAnalogPair(gv12, s12, 0, 1), (CodePair{1847, 857}));
    EXPECT_EQ(pair12.Session().GetChannelName(0), "Ток фазы A");
    // Session 14's missing block 6 repeats the last sample of block 5, 72 times.
    testsupport::MappedSessionPair pair14(gv14);
    EXPECT_EQ(pair14.Session().GetChannelCode(0, 3 * 72), 5000 + 710);
    EXPECT_EQ(pair14.Session().GetChannelCode(0, 4 * 72 - 1), 5000 + 710);
    // Sample 288 is the first of block 7, whose code is 7,000.
    EXPECT_EQ(pair14.Session().GetChannelCode(0, 4 * 72), 7000);
}

TEST_F(SessionConversionTest, WritesPhysicalValuesIntoATextTable) {
    // Channel 0: 16 bits over -100 .. 100 (Exponent -1); channel 1: -12 bits over 0 .. 30,000 (Exponent 2).
    const RgdSessionHeader header = Session(5);
    Listed table = PutSession(header, 0, {7, 8, 12}, "table.dat");
    table.Text = true;
    table.ProfileId = 3;
    ASSERT_EQ(Convert({table}), kConvertDone);
    // Blocks 9, 10 and 11 are filled.
    EXPECT_EQ(m_dialog.MissingBlocks, 3u);

    const std::string text = FileText(Path("table.txt"));
    std::string expected;
    for (const std::uint32_t number : {7u, 8u}) {
        // Each value is the code times the span over the code span, plus an offset. A 16-bit code
        // spans 65,535 steps from -100. A signed 12-bit code spans 4,094 steps, -2,047 to 2,047,
        // centred on 15,000.
        for (const Sample& sample : BlockSamples(header, number, PatternCodes(header)))
            expected += FormatText("%0.4f;%0.4f;\n", sample.Codes[0] * (200.0 / 65535) - 100,
                                   sample.Codes[1] * (30000.0 / 4094) + 15000);
    }
    // Filled blocks become rows of zeros, unlike the .gv, which repeats the last sample.
    for (int k = 0; k < 3 * 101; ++k)
        expected += "0.00;0.00;\n";
    for (const Sample& sample : BlockSamples(header, 12, PatternCodes(header)))
        expected += FormatText("%0.4f;%0.4f;\n", sample.Codes[0] * (200.0 / 65535) - 100,
                               sample.Codes[1] * (30000.0 / 4094) + 15000);
    // Code 7,000 gives 7,000 · 200 / 65,535 - 100 = -78.6374. Code 857 gives 857 · 30,000 / 4,094
    // + 15,000 = 21,279.9218.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "-78.6374;21279.9218;\n");
    EXPECT_EQ(text, expected);
    EXPECT_FALSE(Exists(Path("table.gv")));
    // A table asks for its profile once, where a pair asks twice, and logs two positions.
    EXPECT_EQ(m_dialog.Log,
              (std::vector<std::string>{"total range 1", "total 0", "range 65535",
                                        "status Write " + Path("table.txt"), "profile 3", "pos 0", "pos 0",
                                        "total 0", "status ", "total 0", "done 3 0"}));
}

TEST_F(SessionConversionTest, FillsMissingBlocksAndRefusesJumpsOfMoreThanAHundred) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> numbers;
        LPARAM result;
        WPARAM missing;
        std::int64_t samples; // in the .gv
    };
    // A step of up to 100 fills step - 1 blocks, so 7 to 107 gives 101 blocks of 101 samples. A
    // step of 101, or a step back, ends the run with the jump result and keeps block 7's 101
    // samples. A repeated number is decoded again with nothing filled.
    const Case cases[] = {
        {"consecutive", {7, 8, 9}, kConvertDone, 0, 303},
        {"9, 10 and 11 missing", {7, 8, 12}, kConvertDone, 3, 606},
        {"99 missing", {7, 107}, kConvertDone, 99, 101 * 101},
        {"a repeated number is decoded again", {7, 8, 8}, kConvertDone, 0, 303},
        {"a step of 101: what came before stays", {7, 108}, kConvertBlockNumberJump, 0, 101},
        {"a step backwards", {7, 6}, kConvertBlockNumberJump, 0, 101},
    };
    const RgdSessionHeader header = Session(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Outputs of earlier cases are removed so that no overwrite question is asked.
        RemoveOutputs("jump.gv");
        // A fresh card, so no block from an earlier case stays on the ring.
        m_card = Card(64);
        const Listed listed = PutSession(header, 0, c.numbers, "jump.gv");
        EXPECT_EQ(Convert({listed}), c.result);
        EXPECT_EQ(m_dialog.MissingBlocks, c.missing);
        EXPECT_EQ(GvSampleCount(Path("jump.gv"), header), c.samples);
        if (c.result == kConvertDone)
            ExpectSamplesRead(Path("jump.gv"), header,
                              ExpectedSamples(header, c.numbers, PatternCodes(header)));
    }
}

TEST_F(SessionConversionTest, SummarisesFilledSamplesFromTheExtremesOfTheLastDecodedOnes) {
    // Blocks 7, 8, 12 of 101 samples: records 0 and 1 from decoded samples; after block 8 the record in
    // hand holds samples 200 and 201 (codes 8990 and 9000 on channel 0), and the 303 filled samples complete
    // records 2 to 4 from them; record 5 takes those two and the first 95 samples of block 12.
    const RgdSessionHeader header = Session(5);
    ASSERT_EQ(Convert({PutSession(header, 0, {7, 8, 12}, "fill.gv")}), kConvertDone);
    const std::string gv = Path("fill.gv");
    // Record 3 holds only copies of the sample coded 9,000, yet keeps 8,990 as its low. Filled
    // samples take the extremes in hand, not their own codes.
    const CodePair expected[] = {{7990, 7000}, {8980, 8000}, {9000, 8990},
                                 {9000, 8990}, {9000, 8990}, {12940, 8990}};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(ExtAnalogPair(gv, header, r, 0), expected[r]) << "record " << r;
    // 202 decoded, 303 filled and 101 decoded samples make 606, six whole records; the last 6
    // samples start none.
    EXPECT_EQ(std::filesystem::file_size(ExtPathOf(gv)),
              static_cast<std::uintmax_t>(ExtHeaderSize(kGv3x) + 6 * ExtRecordSize(2, 3)));
}

TEST_F(SessionConversionTest, StepsOverABlockOfAnotherSessionInsideARun) {
    const RgdSessionHeader header = Session(5);
    // Ring page 1 holds a block of session 99 inside session 5's three-page run. It is passed
    // over, and block 8 follows block 7 with nothing filled.
    PutBlocks(0, header, {7});
    PutBlocks(1, Session(99), {0});
    PutBlocks(2, header, {8});
    // Run: session 5, first number 7, first page from ring index 0, and three pages.
    const Listed listed{
        header, {5, 7, static_cast<std::uint32_t>(RgdRingPage(m_card.Header(), 0)), 3}, "s.gv"};
    ASSERT_EQ(Convert({listed}), kConvertDone);
    EXPECT_EQ(m_dialog.MissingBlocks, 0u);
    ExpectPairHolds(Path("s.gv"), header, ExpectedSamples(header, {7, 8}, PatternCodes(header)));
}

TEST_F(SessionConversionTest, ReadsRunsBeyondFourGibibytesAcrossTheRingEnd) {
    m_card = CardFileBuilder::Formatted(std::uint64_t{5} << 30, 4);
    const RgdSessionHeader header = Session(5);
    const std::uint64_t lastRingPage = m_card.Header().DatPages - 1;
    // The card's last ring page lies beyond 4 GiB, so reading it needs 64-bit offsets.
    ASSERT_GT(RgdPageOffset(RgdRingPage(m_card.Header(), lastRingPage)), std::uint64_t{1} << 32);
    // The run starts on the second-to-last ring page, so blocks 0 and 1 sit at the ring's end and
    // blocks 2 and 3 wrap onto its first pages.
    ASSERT_EQ(Convert({PutSession(header, lastRingPage - 1, {0, 1, 2, 3}, "far.gv")}), kConvertDone);
    ExpectPairHolds(Path("far.gv"), header, ExpectedSamples(header, {0, 1, 2, 3}, PatternCodes(header)));
}

TEST_F(SessionConversionTest, SummarisesEveryHundredSamplesWithTheirTrueExtremes) {
    struct Case {
        const char* name;
        RgdSessionHeader header;
        std::vector<std::uint32_t> numbers;
        CodeOf codes;
        std::vector<CodePair> channel0; // per record
    };
    // Block 1 ends at 1,000 + 490 = 1,490, the high of record 0, and block 2 starts at 2,000, the
    // low of record 1. In the second case, one block of 168 three-byte samples makes one record
    // from samples 0 to 99. Its codes lie above 8,388,607, so they stay unsigned only if the
    // summary keeps them that way.
    const Case cases[] = {
        // 50 samples per block: blocks 0 and 1 make record 0, blocks 2 and 3 record 1; block 4 makes none.
        {"250 samples", AnalogSession(5, 5, 16), {0, 1, 2, 3, 4}, {}, {{1490, 0}, {3490, 2000}}},
        {"unsigned 24-bit codes above ten million",
         AnalogSession(5, 1, 24),
         {0},
         [](std::uint32_t, int s, int) { return 12'000'000 + s; },
         {{12'000'099, 12'000'000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveOutputs("sum.gv");
        m_card = Card(64);
        // An empty codes function makes PutBlocks fall back to PatternCodes.
        PutBlocks(0, c.header, c.numbers, c.codes);
        // The run is listed by hand: session 5, first number 0, ring index 0, and one page per
        // block.
        const Listed listed{c.header,
                            {5, 0, static_cast<std::uint32_t>(RgdRingPage(m_card.Header(), 0)),
                             static_cast<std::uint32_t>(c.numbers.size())},
                            "sum.gv"};
        ASSERT_EQ(Convert({listed}), kConvertDone);
        const std::string gv = Path("sum.gv");
        EXPECT_EQ(std::filesystem::file_size(ExtPathOf(gv)),
                  static_cast<std::uintmax_t>(ExtHeaderSize(kGv3x) +
                                              c.channel0.size() * ExtRecordSize(c.header.AnalogCount, 0)));
        for (std::size_t r = 0; r < c.channel0.size(); ++r)
            EXPECT_EQ(ExtAnalogPair(gv, c.header, static_cast<int>(r), 0), c.channel0[r]) << "record " << r;
    }
}

TEST_F(SessionConversionTest, WritesTimesInWholeSecondsFromSixtyFourBitProducts) {
    struct Case {
        const char* name;
        std::int64_t periodPs;
        std::uint32_t firstNumber;
        std::uint32_t blocks; // of 50 samples
        std::int64_t offsetSeconds;
        std::int64_t durationSeconds;
    };
    // 10^9 ps is 1 ms, so 8 blocks of 50 samples last 0.4 s and are written as 1 s, while 2.5 s is
    // cut to 2 s. A first block of 100,000,000 moves the start by 100,000,000 · 50 · 1 ms =
    // 5,000,000 s.
    const Case cases[] = {
        {"0.4 s lasts 1 s", 1'000'000'000, 0, 8, 0, 1},
        {"2.5 s lasts 2 s", 10'000'000'000, 0, 5, 0, 2},
        // 5,000,000,000 samples before the run: a 32-bit product would give 705,032 s.
        {"first block 100,000,000", 1'000'000'000, 100'000'000, 2, 5'000'000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveOutputs("t.gv");
        m_card = Card(64);
        RgdSessionHeader header = AnalogSession(5, 5, 16);
        header.PeriodPs = c.periodPs;
        std::vector<std::uint32_t> numbers;
        for (std::uint32_t b = 0; b < c.blocks; ++b)
            numbers.push_back(c.firstNumber + b);
        ASSERT_EQ(Convert({PutSession(header, 0, numbers, "t.gv")}), kConvertDone);
        const SessionPairCheck check = CheckPair(Path("t.gv"));
        ASSERT_TRUE(check.valid);
        const double start = static_cast<double>(*RgdStartSeconds(header) + c.offsetSeconds) * 1e6;
        EXPECT_EQ(check.record.StartTime, start);
        EXPECT_EQ(check.record.EndTime, start + static_cast<double>(c.durationSeconds) * 1e6);
        // SampleCount counts the decoded samples, 50 per block.
        EXPECT_EQ(check.record.SampleCount, std::int64_t{50} * c.blocks);
    }
}

TEST_F(SessionConversionTest, SkipsAFaultySessionHeaderWithItsMessageAndConvertsTheNext) {
    // Each fault goes into session 21 alone, listed before the good session 22. Besides header
    // faults, a run of no blocks and a start whose offset in seconds cannot be counted also get
    // the session refused.
    const std::vector<std::pair<const char*, std::function<void(Listed&)>>> faults = {
        {"no device id", [](Listed& l) { l.Header.DeviceId = 0; }},
        {"33 analog channels", [](Listed& l) { l.Header.AnalogCount = 33; }},
        {"65 digital channels", [](Listed& l) { l.Header.DigitalCount = 65; }},
        {"no period", [](Listed& l) { l.Header.PeriodPs = 0; }},
        {"30 February",
         [](Listed& l) {
             l.Header.Month = 2;
             l.Header.Day = 30;
         }},
        {"width 25", [](Listed& l) { l.Header.Analog[1].Width = 25; }},
        {"a run without blocks", [](Listed& l) { l.Run.BlockCount = 0; }},
        {"a start too late to count in seconds",
         [](Listed& l) {
             l.Header.PeriodPs = std::numeric_limits<std::int64_t>::max();
             l.Run.FirstBlockNumber = 0xFFFFFFFF;
         }},
    };
    // The good session is placed once at ring page 10; session 21 is rebuilt on pages 0 and 1 in
    // each case.
    const Listed good = PutSession(Session(22), 10, {0, 1}, "good.gv");
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        m_shell.Clear();
        RemoveOutputs("good.gv");
        Listed bad = PutSession(Session(21), 0, {0, 1}, "bad.gv");
        fault(bad);
        EXPECT_EQ(Convert({bad, good}), kConvertDone);
        // One error box names the session, and the run still ends as done.
        EXPECT_EQ(m_shell.MessageBoxes(),
                  (std::vector<ShellCall>{
                      {ShellCall::MessageBox,
                       "Заголовок сессии 21 содержит ошибки. Сессия не может быть преобразована", "TAVIK_3",
                       MB_OK | MB_ICONERROR, IDOK}}));
        EXPECT_FALSE(Exists(Path("bad.gv")));
        EXPECT_TRUE(CheckPair(Path("good.gv")).valid);
    }
}

TEST_F(SessionConversionTest, StopsWhenTheUserPressesTheButtonAndKeepsWhatWasWritten) {
    // Sessions on ring pages 0 and 1, 2 to 4, and 5 and 6. Session 31 has block 8 filled.
    const Listed first = PutSession(Session(31), 0, {7, 9}, "a.gv"); // one missing block
    const Listed second = PutSession(Session(32), 2, {0, 1, 2}, "b.gv");
    const Listed third = PutSession(Session(33), 5, {0, 1}, "c.gv");
    int ranges = 0;
    bool pressed = false;
    // ranges counts the sessions begun, so the press lands inside session 32. pressed keeps it to
    // one press although more "pos 0" entries follow.
    m_dialog.OnLogged = [&](const std::string& entry) {
        ranges += entry == "range 65535";
        if (ranges == 2 && entry == "pos 0" && !pressed) {
            g_bStopConvert = 1; // before block 1 of session 32
            pressed = true;
        }
    };
    EXPECT_EQ(Convert({first, second, third}), kConvertStopped);
    EXPECT_EQ(m_dialog.MissingBlocks, 1u);
    // The conversion clears the flag again by the end of the run.
    EXPECT_EQ(g_bStopConvert, 0);
    // Session 32 keeps block 0, 101 samples, which make one .ext record of 100.
    EXPECT_EQ(GvSampleCount(Path("b.gv"), Session(32)), 101);
    EXPECT_EQ(std::filesystem::file_size(Path("b.ext")),
              static_cast<std::uintmax_t>(ExtHeaderSize(kGv3x) + 1 * ExtRecordSize(2, 3)));
    EXPECT_FALSE(Exists(Path("c.gv")));
    // The tail holds the last two positions, the bar and status reset, and the done message with
    // one filled block.
    const std::vector<std::string> tail(m_dialog.Log.end() - 6, m_dialog.Log.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"pos 0", "pos 0", "total 0", "status ", "total 0", "done 1 2"}));
}

TEST_F(SessionConversionTest, YesToAllLastsForTheRunOnly) {
    Listed a = PutSession(Session(5), 0, {0, 1}, "a.gv");
    Listed b = PutSession(Session(6), 2, {0, 1}, "b.gv");
    Listed c = PutSession(Session(7), 4, {0, 1}, "c.gv");
    c.Text = true;
    const std::vector<std::string> files = {Path("a.gv"), Path("a.ext"), Path("b.gv"), Path("b.ext"),
                                            Path("c.txt")};
    for (const std::string& file : files)
        WriteText(file, "old");

    // Only one answer is planned. Once it runs out the shell answers No, as the second run shows.
    m_shell.PlanAnswers({XMSG_ID_YES_TO_ALL});
    EXPECT_EQ(Convert({a, b, c}), kConvertDone);
    // The yes-to-all given at the first question also covers session b's pair and session c's
    // .txt.
    EXPECT_EQ(m_shell.MessageBoxes(),
              (std::vector<ShellCall>{{ShellCall::XMessageBox,
                                       "Файл " + Path("a.gv") + " уже существует. Перезаписать его?", "TAVIK",
                                       MB_YESNO | XMSG_YES_TO_ALL | MB_ICONQUESTION, XMSG_ID_YES_TO_ALL}}));
    EXPECT_TRUE(CheckPair(Path("a.gv")).valid);
    EXPECT_TRUE(CheckPair(Path("b.gv")).valid);
    EXPECT_NE(FileText(Path("c.txt")), "old");

    for (const std::string& file : files)
        WriteText(file, "old");
    m_shell.Clear();
    // A new run asks again about each existing output.
    EXPECT_EQ(Convert({a, b, c}), kConvertDone);
    EXPECT_EQ(Boxes(), (std::vector<std::pair<std::string, int>>{
                           {"Файл " + Path("a.gv") + " уже существует. Перезаписать его?", IDNO},
                           {"Файл " + Path("b.gv") + " уже существует. Перезаписать его?", IDNO},
                           {"Файл " + Path("c.txt") + " уже существует. Перезаписать его?", IDNO}}));
    for (const std::string& file : files)
        EXPECT_EQ(FileText(file), "old") << file;
}

TEST_F(SessionConversionTest, OverwritesOnlyOnYes) {
    // Only IDYES overwrites; IDNO, IDCANCEL, IDOK, 0 and the unknown 1234 all keep both old files.
    const std::pair<int, bool> answers[] = {{IDYES, true}, {IDNO, false}, {IDCANCEL, false},
                                            {IDOK, false}, {0, false},    {1234, false}};
    const Listed listed = PutSession(Session(5), 0, {0, 1}, "s.gv");
    for (const auto& [answer, overwritten] : answers) {
        SCOPED_TRACE(answer);
        WriteText(Path("s.gv"), "old");
        WriteText(Path("s.ext"), "old");
        m_shell.PlanAnswers({answer});
        EXPECT_EQ(Convert({listed}), kConvertDone);
        EXPECT_EQ(CheckPair(Path("s.gv")).valid, overwritten);
        EXPECT_EQ(FileText(Path("s.ext")) == "old", !overwritten);
    }
}

TEST_F(SessionConversionTest, AsksAboutTheFilesItWillWrite) {
    struct Case {
        const char* name;
        std::vector<std::string> existing;
        bool text;
        std::optional<std::string> asked; // the file the question names
    };
    // A pair names its .gv when that exists and its .ext otherwise, with one question for both. A
    // table asks only about its .txt, and a file of the other kind raises no question.
    const Case cases[] = {
        {"the .gv", {"s.gv"}, false, "s.gv"},
        {"the .ext alone", {"s.ext"}, false, "s.ext"},
        {"both", {"s.gv", "s.ext"}, false, "s.gv"},
        {"the .txt of a table", {"s.txt"}, true, "s.txt"},
        {"a .gv beside a table", {"s.gv", "s.ext"}, true, std::nullopt},
        {"a .txt beside a pair", {"s.txt"}, false, std::nullopt},
    };
    // The listed name ends in .rgd, and the outputs take its stem.
    Listed listed = PutSession(Session(5), 0, {0, 1}, "s.rgd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveOutputs("s.rgd");
        for (const std::string& file : c.existing)
            WriteText(Path(file), "old");
        m_shell.Clear();
        listed.Text = c.text;
        EXPECT_EQ(Convert({listed}), kConvertDone);
        std::vector<std::pair<std::string, int>> expected;
        if (c.asked)
            expected.emplace_back("Файл " + Path(*c.asked) + " уже существует. Перезаписать его?", IDNO);
        EXPECT_EQ(Boxes(), expected);
    }
}

TEST_F(SessionConversionTest, AsksWhetherToStopWhenTheFolderHasTooLittleSpace) {
    // Two blocks of 101 samples of 9 bytes need 1.5 · 202 · 9 = 2,727 bytes.
    std::filesystem::create_directories(Path("tight"));
    std::filesystem::create_directories(Path("roomy"));
    const Listed tight = PutSession(Session(5), 0, {0, 1}, "tight/a.gv");
    const Listed roomy = PutSession(Session(6), 2, {0, 1}, "roomy/b.gv");
    const std::string question = "Недостаточно места на диске. Прервать преобразование?";
    struct Case {
        std::uint64_t freeInTight;
        int answer;
        LPARAM result;
        bool tightConverted;
        bool roomyConverted;
        std::vector<std::pair<std::string, int>> boxes;
    };
    // 2,726 bytes are one short and bring the question. Yes stops the run before the roomy
    // session, No skips the tight one and goes on, and 2,727 bytes are enough.
    const Case cases[] = {
        {2726, IDYES, kConvertStopped, false, false, {{question, IDYES}}},
        {2726, IDNO, kConvertDone, false, true, {{question, IDNO}}},
        {2727, IDYES, kConvertDone, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeInTight);
        RemoveOutputs("tight/a.gv");
        RemoveOutputs("roomy/b.gv");
        std::vector<std::string> asked;
        // The query gets each output folder. Tight reports the case's free bytes; any other folder
        // is unknown, which skips the check.
        m_freeSpace = [&](const std::string& folder) -> std::optional<std::uint64_t> {
            asked.push_back(folder);
            if (folder == Path("tight"))
                return c.freeInTight;
            return std::nullopt; // unknown: no check
        };
        m_shell.Clear();
        m_shell.PlanAnswers({c.answer});
        EXPECT_EQ(Convert({tight, roomy}), c.result);
        EXPECT_EQ(m_dialog.MissingBlocks, 0u);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(Exists(Path("tight/a.gv")), c.tightConverted);
        EXPECT_EQ(Exists(Path("roomy/b.gv")), c.roomyConverted);
        // The first query is for the first session's folder.
        EXPECT_EQ(asked.front(), Path("tight"));
        m_shell.Clear();
    }
}

// A profile with a value of its own in every field of every slot.
ProfileRecord DistinctProfile() {
    ProfileRecord profile;
    // KADC enters every analog gain as DIn / (KADC · KModule · DOut).
    profile.KADC = 2048;
    // Every field differs between slots, so a value taken from the wrong slot, or left at a
    // default, shows.
    for (int i = 0; i < kProfileAnalogChannels; ++i) {
        profile.AChLineWidth[i] = i + 1;
        profile.AChLineType[i] = i % 5;
        profile.AChColor[i] = RGB(static_cast<BYTE>(i), static_cast<BYTE>(2 * i), static_cast<BYTE>(3 * i));
        profile.AChKY[i] = 1 + i;
        profile.AChKSeek[i] = 0.01 * i;
        profile.AChVisible[i] = i % 2;
        profile.AChKModule[i] = 0.5 + i;
        profile.AChDIn[i] = 10 + i;
        profile.AChDOut[i] = 2 + i;
        profile.AChDSeek[i] = 0.1 * i;
        profile.AChNominal[i] = 100 + i;
        profile.AChName[i] = "канал " + std::to_string(i);
        profile.AChUnit[i] = "ед " + std::to_string(i);
    }
    for (int k = 0; k < kProfileDigitalChannels; ++k) {
        profile.BChLineWidth[k] = k + 2;
        profile.BChLineType[k] = k % 4;
        profile.BChColor[k] = RGB(static_cast<BYTE>(k), 0, static_cast<BYTE>(255 - k));
        profile.BChKY[k] = 0.5 + k;
        profile.BChKSeek[k] = 0.005 * k;
        profile.BChVisible[k] = (k + 1) % 2;
        profile.BChName[k] = "бит " + std::to_string(k);
    }
    profile.KDigital = 0.75;
    return profile;
}

class SessionConversionTableTest : public SessionConversionTest {
protected:
    // Channel 0: -12 bits over -10 .. 10; channel 1: 16 bits over 0 .. 100 with Exponent -1, nominal 50.
    SessionConversionTableTest() {
        // Descriptors as {unit, exponent, range high, nominal, range low, width}.
        m_header.Analog[0] = {8, 0, 10, 5, -10, -12};
        m_header.Analog[1] = {7, -1, 100, 50, 0, 16};
    }

    // The tables of the session converted with profile id 17, the dialog answering with the profile given.
    std::unique_ptr<ChannelSettingsBlocks> Converted(std::optional<ProfileRecord> profile) {
        // The dialog's answer to the profile request; nullopt makes it answer 0.
        m_dialog.Profile = std::move(profile);
        Listed listed = PutSession(m_header, 0, {0}, "p.gv");
        listed.ProfileId = 17;
        RemoveOutputs("p.gv");
        EXPECT_EQ(Convert({listed}), kConvertDone);
        // A pair conversion asks for its profile twice.
        EXPECT_EQ(std::count(m_dialog.Log.begin(), m_dialog.Log.end(), "profile 17"), 2);
        return TablesOf(Path("p.gv"));
    }

    RgdSessionHeader m_header = Session(5);
};

TEST_F(SessionConversionTableTest, WithoutAProfileTakesTheDescriptorsAndTheDefaultsOfANewProfile) {
    const auto tables = Converted(std::nullopt);
    const AnalogSettingsBlock& analog = tables->Analog;
    // Without a profile, the gain is the descriptor's span over the code span: 20 / 4,094 for -10
    // to 10 on signed 12 bits. Exponent -1 turns channel 1's range 100 and nominal 50 into 10 and
    // 5, so its gain is 10 / 65,535.
    EXPECT_DOUBLE_EQ(analog.Gain[0], 20.0 / 4094);
    EXPECT_DOUBLE_EQ(analog.Offset[0], 0);
    EXPECT_DOUBLE_EQ(analog.Nominal[0], 5);
    EXPECT_DOUBLE_EQ(analog.Gain[1], 10.0 / 65535);
    EXPECT_DOUBLE_EQ(analog.Offset[1], 0);
    EXPECT_DOUBLE_EQ(analog.Nominal[1], 5);
    // Unit codes 8 and 7 take their names from the unit table.
    EXPECT_EQ(ReadTextField(analog.Unit[0]), "V");
    EXPECT_EQ(ReadTextField(analog.Unit[1]), "A");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ReadTextField(analog.Name[i]), m_header.AnalogNames[i]);
        EXPECT_EQ(analog.LineWidth[i], DefaultAChLineWidth());
        EXPECT_EQ(analog.LineType[i], DefaultAChLineType());
        EXPECT_EQ(static_cast<COLORREF>(analog.Color[i]), DefaultAChColor(i));
        EXPECT_EQ(analog.KY[i], DefaultAChKY());
        EXPECT_EQ(analog.KSeek[i], DefaultAChKSeek());
        EXPECT_EQ(analog.Visible[i], DefaultAChVisible(i));
    }
    // Slots beyond the two recorded analog and three digital channels stay zero and empty.
    EXPECT_EQ(analog.Gain[2], 0);
    EXPECT_EQ(analog.LineWidth[2], 0);
    EXPECT_EQ(ReadTextField(analog.Name[2]), "");

    const DigitalSettingsBlock& digital = tables->Digital;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ReadTextField(digital.Name[k]), m_header.DigitalNames[k]);
        EXPECT_EQ(digital.Gain[k], DefaultKDigital());
        EXPECT_EQ(static_cast<COLORREF>(digital.Color[k]), DefaultBChColor(k));
        EXPECT_EQ(digital.KSeek[k], DefaultBChKSeek(k));
        EXPECT_EQ(digital.Visible[k], DefaultBChVisible());
    }
    EXPECT_EQ(digital.Gain[3], 0);
    EXPECT_EQ(ReadTextField(digital.Name[3]), "");
}

TEST_F(SessionConversionTableTest, WithAProfileCopiesEverySlotAndScalesByTheMeasuringChain) {
    const ProfileRecord profile = DistinctProfile();
    const auto tables = Converted(profile);
    const AnalogSettingsBlock& analog = tables->Analog;
    // Slot 0: 10 / (2048 · 0.5 · 2); slot 1: 11 / (2048 · 1.5 · 3), offset -(0.1 · 11 / 3).
    EXPECT_DOUBLE_EQ(analog.Gain[0], 10.0 / 2048);
    EXPECT_DOUBLE_EQ(analog.Offset[0], 0);
    EXPECT_DOUBLE_EQ(analog.Gain[1], 11.0 / 9216);
    EXPECT_DOUBLE_EQ(analog.Offset[1], -(0.1 * 11 / 3));
    // Every slot is copied from the profile, recorded or not.
    for (int i = 0; i < kAnalogSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(analog.Gain[i],
                         profile.AChDIn[i] / (2048 * profile.AChKModule[i] * profile.AChDOut[i]));
        EXPECT_DOUBLE_EQ(analog.Offset[i], -(profile.AChDSeek[i] * profile.AChDIn[i] / profile.AChDOut[i]));
        EXPECT_EQ(analog.LineWidth[i], profile.AChLineWidth[i]);
        EXPECT_EQ(analog.LineType[i], profile.AChLineType[i]);
        EXPECT_EQ(static_cast<COLORREF>(analog.Color[i]), profile.AChColor[i]);
        EXPECT_EQ(analog.KY[i], profile.AChKY[i]);
        EXPECT_EQ(analog.KSeek[i], profile.AChKSeek[i]);
        EXPECT_EQ(analog.Visible[i], profile.AChVisible[i]);
        EXPECT_EQ(analog.Nominal[i], profile.AChNominal[i]);
        EXPECT_EQ(ReadTextField(analog.Name[i]), profile.AChName[i]);
        EXPECT_EQ(ReadTextField(analog.Unit[i]), profile.AChUnit[i]);
    }
    const DigitalSettingsBlock& digital = tables->Digital;
    for (int k = 0; k < kDigitalSlots; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(digital.LineWidth[k], profile.BChLineWidth[k]);
        EXPECT_EQ(digital.LineType[k], profile.BChLineType[k]);
        EXPECT_EQ(static_cast<COLORREF>(digital.Color[k]), profile.BChColor[k]);
        EXPECT_EQ(digital.KY[k], profile.BChKY[k]);
        EXPECT_EQ(digital.KSeek[k], profile.BChKSeek[k]);
        EXPECT_EQ(digital.Visible[k], profile.BChVisible[k]);
        EXPECT_EQ(ReadTextField(digital.Name[k]), profile.BChName[k]);
        // Every digital gain is the profile's KDigital.
        EXPECT_EQ(digital.Gain[k], 0.75);
    }
}

// The dialog answers with the profile the database holds under the session's id: what is stored is what the
// session gets.
TEST_F(SessionConversionTableTest, AProfileFromTheDatabaseGivesTheTablesOfTheProfileStored) {
    const std::string database = Path("profiles.mdb");
    testsupport::MakeProfileDatabase(database);
    // The profile goes through AddProfile and LoadProfile, and the tables built from the loaded
    // copy must match, byte for byte, those built from the profile in memory.
    const std::int32_t id = AddProfile(database, DistinctProfile());
    ASSERT_NE(id, 0);
    ProfileRecord loaded;
    ASSERT_EQ(LoadProfile(database, id, &loaded), 1);
    const auto fromDatabase = Converted(loaded);
    const auto fromMemory = Converted(DistinctProfile());
    EXPECT_EQ(std::memcmp(&fromDatabase->Analog, &fromMemory->Analog, sizeof(AnalogSettingsBlock)), 0);
    EXPECT_EQ(std::memcmp(&fromDatabase->Digital, &fromMemory->Digital, sizeof(DigitalSettingsBlock)), 0);
}

// A zero anywhere in a channel's chain, the sensor input among them, gives no scale to convert its codes
// with: channel 1, recorded, takes its descriptor's scale, channel 7, not recorded, none; channel 0 keeps the
// profile's.
TEST_F(SessionConversionTableTest, AProfileChannelWithoutAUsableScaleTakesItsDescriptorsOrZero) {
    struct Case {
        const char* name;
        // Points to one of the profile's per-channel coefficient arrays, so each case zeroes slots
        // 1 and 7 of a different coefficient.
        ProfileRecord::Analog<double> ProfileRecord::*values;
    };
    const Case cases[] = {{"module coefficient", &ProfileRecord::AChKModule},
                          {"sensor output, which the offset divides by too", &ProfileRecord::AChDOut},
                          {"sensor input", &ProfileRecord::AChDIn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileRecord profile = DistinctProfile();
        (profile.*c.values)[1] = 0;
        (profile.*c.values)[7] = 0;
        const auto tables = Converted(profile);
        const AnalogSettingsBlock& analog = tables->Analog;
        EXPECT_DOUBLE_EQ(analog.Gain[1], 10.0 / 65535);
        EXPECT_DOUBLE_EQ(analog.Offset[1], 0);
        EXPECT_EQ(analog.Gain[7], 0);
        EXPECT_EQ(analog.Offset[7], 0);
        EXPECT_DOUBLE_EQ(analog.Gain[0], 10.0 / 2048);
        EXPECT_EQ(ReadTextField(analog.Name[7]), "канал 7");
        // Every slot's gain and offset must be finite, so no zero reached a division.
        for (int i = 0; i < kAnalogSlots; ++i)
            EXPECT_TRUE(std::isfinite(analog.Gain[i]) && std::isfinite(analog.Offset[i])) << i;
    }
}

TEST_F(SessionConversionTest, AsksWhetherToStopWhenAnOutputCannotBeOpened) {
    // One file of the pair is held as the viewer holds the open session, and the viewer does not let go of
    // it: the question says that the file is the session open in the program. The other file keeps what it
    // held, and a .gv that did not exist is not left behind.
    const Listed held = PutSession(Session(5), 0, {0, 1}, "s.gv");
    const Listed next = PutSession(Session(6), 2, {0, 1}, "next.gv");
    const auto overwrite = [this](const char* file) {
        return "Файл " + Path(file) + " уже существует. Перезаписать его?";
    };
    const auto openInTheProgram = [this](const char* file) {
        return "Файл " + Path(file) + " - сессия, открытая в программе. Прервать преобразование?";
    };
    struct Case {
        const char* name;
        const char* heldFile;
        bool gvExists;
        int stopAnswer;
        LPARAM result;
        bool nextConverted;
    };
    // The held file is opened by the test alone, not through HoldAsTheViewer, so no release
    // request lets go of it.
    const Case cases[] = {
        {"the .gv; Yes stops", "s.gv", true, IDYES, kConvertStopped, false},
        {"the .gv; No skips", "s.gv", true, IDNO, kConvertDone, true},
        {"the .ext; the .gv keeps its bytes", "s.ext", true, IDNO, kConvertDone, true},
        {"the .ext; no .gv is made", "s.ext", false, IDYES, kConvertStopped, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveOutputs("s.gv");
        RemoveOutputs("next.gv");
        if (c.gvExists)
            WriteText(Path("s.gv"), "old");
        WriteText(Path("s.ext"), "old");
        const platform::ExclusiveFile hold = platform::ExclusiveFile::Open(Path(c.heldFile));
        ASSERT_TRUE(hold);
        m_shell.Clear();
        // The first answer allows overwriting; the second answers the stop question.
        m_shell.PlanAnswers({IDYES, c.stopAnswer});
        EXPECT_EQ(Convert({held, next}), c.result);
        EXPECT_EQ(m_dialog.MissingBlocks, 0u);
        EXPECT_EQ(Boxes(),
                  (std::vector<std::pair<std::string, int>>{{overwrite(c.gvExists ? "s.gv" : "s.ext"), IDYES},
                                                            {openInTheProgram(c.heldFile), c.stopAnswer}}));
        // The stop question offers Yes and No only.
        EXPECT_EQ(m_shell.MessageBoxes()[1].type, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(FileText(Path("s.ext")), "old");
        EXPECT_EQ(Exists(Path("s.gv")), c.gvExists);
        if (c.gvExists) {
            EXPECT_EQ(FileText(Path("s.gv")), "old");
        }
        EXPECT_EQ(Exists(Path("next.gv")), c.nextConverted);
        // A skipped session is reported unwritten by its index; a stopped run reports none.
        EXPECT_EQ(m_dialog.Unwritten, c.result == kConvertDone ? std::vector<int>{0} : std::vector<int>{});
    }
}

// The viewer is asked to let go of the files a session is to be written into only once the user has allowed
// writing over them: then the session it shows over them is closed and the files are written; after a No
// the viewer keeps its session.
TEST_F(SessionConversionTest, AsksTheViewerToLetGoOfTheFilesOnlyOnceTheyMayBeWritten) {
    struct Case {
        const char* name;
        bool text;
        int answer;
        bool written;
    };
    const Case cases[] = {
        {"a pair, Yes", false, IDYES, true},
        {"a pair, Да для всех", false, XMSG_ID_YES_TO_ALL, true},
        {"a pair, No", false, IDNO, false},
        {"a text table, Yes", true, IDYES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Listed listed = PutSession(Session(5), 0, {0, 1}, "s.gv");
        listed.Text = c.text;
        const ConversionPaths paths = ConversionPathsOf(Path("s.gv"));
        const std::vector<std::string> files =
            c.text ? std::vector<std::string>{paths.Txt} : std::vector<std::string>{paths.Gv, paths.Ext};
        for (const std::string& file : files)
            WriteText(file, "old");
        // Opens the outputs as the viewer's holds; a release request closes the ones it names.
        const std::vector<platform::ExclusiveFile>& viewer = HoldAsTheViewer(files);
        m_shell.Clear();
        m_shell.PlanAnswers({c.answer});

        EXPECT_EQ(Convert({listed}), kConvertDone);
        EXPECT_EQ(m_shell.MessageBoxes().size(), 1u) << "only the question about the existing file";
        EXPECT_EQ(m_dialog.Released, c.written ? std::vector<std::vector<std::string>>{files}
                                               : std::vector<std::vector<std::string>>{});
        for (std::size_t i = 0; i < files.size(); ++i) {
            // A hold stays open exactly when nothing was written.
            EXPECT_EQ(static_cast<bool>(viewer[i]), !c.written) << files[i];
            EXPECT_EQ(FileText(files[i]) != "old", c.written) << files[i];
        }
        EXPECT_EQ(m_dialog.Unwritten, c.written ? std::vector<int>{} : std::vector<int>{0});
        // Cleared so that no later run closes holds through this case's handler.
        m_dialog.OnRelease = nullptr;
    }
}

// Every way a selected session can be left without its files while the run goes on and ends as done is
// reported to the dialog, so that the end can name it; the next session is converted all the same.
TEST_F(SessionConversionTest, ReportsEverySessionItLeavesUnwrittenAndGoesOn) {
    std::filesystem::create_directories(Path("tight"));
    struct Case {
        const char* name;
        std::string output;
        std::function<void(Listed&)> prepare;
        std::vector<int> unwritten;
    };
    // Each case leaves session 5 without files in a different way while the run ends as done. With
    // no answer planned, the shell answers No.
    const std::vector<Case> cases = {
        {"a faulty header", "a.gv", [](Listed& l) { l.Header.DeviceId = 0; }, {0}},
        {"too little space, No", "tight/a.gv", [](Listed&) {}, {0}},
        {"an existing pair, No", "a.gv", [this](Listed&) { WriteText(Path("a.ext"), "old"); }, {0}},
        {"an existing text table, No",
         "a.gv",
         [this](Listed& l) {
             l.Text = true;
             WriteText(Path("a.txt"), "old");
         },
         {0}},
        {"a folder that does not exist, No", "missing/a.gv", [](Listed&) {}, {0}},
        {"nothing in the way", "a.gv", [](Listed&) {}, {}},
    };
    // Only the tight folder reports free space, and it reports none.
    m_freeSpace = [this](const std::string& folder) -> std::optional<std::uint64_t> {
        if (folder == Path("tight"))
            return 0;
        return std::nullopt;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveOutputs(c.output);
        RemoveOutputs("b.gv");
        Listed first = PutSession(Session(5), 0, {0, 1}, c.output);
        c.prepare(first);
        const Listed second = PutSession(Session(6), 2, {0, 1}, "b.gv");
        m_shell.Clear();
        EXPECT_EQ(Convert({first, second}), kConvertDone);
        EXPECT_EQ(m_dialog.Unwritten, c.unwritten);
        // Session 6 is converted in every case.
        EXPECT_TRUE(CheckPair(Path("b.gv")).valid);
    }
}

// A folder the user may not write in (tried as an ordinary user: root writes anywhere) refuses the session's
// files; after No the run goes on, ends as done and reports the session unwritten.
TEST_F(SessionConversionTest, AnOutputInAReadOnlyFolderAnsweredNoIsReportedUnwritten) {
    const std::string readOnly = Path("read-only");
    const std::string open = Path("open");
    std::filesystem::create_directories(readOnly);
    std::filesystem::create_directories(open);
    // The test folder is made enterable by others, open/ writable by all and read-only/ writable
    // by none, so an ordinary user meets only the one refusal.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(readOnly.c_str(), 0555), 0);
    const Listed refused = PutSession(Session(5), 0, {0, 1}, "read-only/a.gv");
    const Listed next = PutSession(Session(6), 2, {0, 1}, "open/b.gv");
    // The card is written here so it can be made readable to others before the run; Convert must
    // not write it again.
    m_card.Write(m_cardPath);
    ASSERT_EQ(chmod(m_cardPath.c_str(), 0644), 0);
    m_writeCard = false;
    const std::string question = "Не могу открыть файл " + readOnly + "/a.gv. Прервать преобразование?";

    // Checks made as the ordinary user are gathered as bits and returned, so one expectation here
    // reports them all.
    enum Fault { kResult = 1, kQuestion = 2, kUnwritten = 4, kNextMissing = 8 };
    const std::optional<int> faults = testsupport::RunAsOrdinaryUser([&] {
        m_shell.PlanAnswers({IDNO});
        int found = Convert({refused, next}) == kConvertDone ? 0 : kResult;
        if (Boxes() != std::vector<std::pair<std::string, int>>{{question, IDNO}})
            found |= kQuestion;
        if (m_dialog.Unwritten != std::vector<int>{0})
            found |= kUnwritten;
        if (!CheckPair(open + "/b.gv").valid)
            found |= kNextMissing;
        return found;
    });
    chmod(readOnly.c_str(), 0755);
    EXPECT_EQ(faults, std::optional<int>(0));
    // Nothing is left in the read-only folder.
    EXPECT_FALSE(Exists(readOnly + "/a.gv"));
}

// Block numbers 100 apart, 99 blocks filled between each two: a session whose .gv and table outgrow the
// writers' buffer, so that the first write out of a file is in its middle.
std::vector<std::uint32_t> NumbersOfALongSession() {
    std::vector<std::uint32_t> numbers;
    // 0, 100, ..., 2,200 give 23 blocks and 22 gaps of 99 filled blocks: 2,201 blocks of 101
    // samples in all.
    for (std::uint32_t number = 0; number <= 2200; number += kMaxBlockNumberStep)
        numbers.push_back(number);
    return numbers;
}

// Wherever a write fails, the run ends with the error of the file it failed on and the folder is exactly as
// it was: a pair or table the user agreed to replace keeps its bytes, nothing new is left, and the viewer is
// not asked to let go of anything. So does a run stopped after its first block, whose files are written out
// only as they are closed: a stop keeps what was written only once it is in place. Without a fault the
// folder gains the files, or the files replaced, alone.
TEST_F(SessionConversionTest, AFailedWriteLeavesTheFolderAsItWas) {
    struct Case {
        const char* name;
        bool text;
        bool stopped;
        void (*fault)();
        LPARAM result;
    };
    // Each case gives where the fault falls, its hook, whether the run is stopped and the result
    // it must end with. A fault on the .ext ends with the summary error, and any other fault with
    // the session error.
    const Case cases[] = {
        {"the middle of the .gv", false, false, [] { platform::FailWritesFrom(1); },
         kConvertSessionWriteError},
        {"the end of the .gv", false, false, [] { platform::FailWritesFrom(2); }, kConvertSessionWriteError},
        {"the .ext", false, false, [] { platform::FailWritesFrom(3); }, kConvertSummaryWriteError},
        {"the write-back of the pair", false, false, [] { platform::FailWriteBack(true); },
         kConvertSessionWriteError},
        {"the write-back of the pair, told only by the sync", false, false,
         [] { platform::FailSyncOnly(true); }, kConvertSessionWriteError},
        {"the pair written", false, false, [] {}, kConvertDone},
        {"the .gv of a stopped pair", false, true, [] { platform::FailWritesFrom(1); },
         kConvertSessionWriteError},
        {"the .ext of a stopped pair", false, true, [] { platform::FailWritesFrom(2); },
         kConvertSummaryWriteError},
        {"the write-back of a stopped pair", false, true, [] { platform::FailWriteBack(true); },
         kConvertSessionWriteError},
        {"a stopped pair", false, true, [] {}, kConvertStopped},
        {"the middle of the table", true, false, [] { platform::FailWritesFrom(1); },
         kConvertSessionWriteError},
        {"the end of the table", true, false, [] { platform::FailWritesFrom(2); }, kConvertSessionWriteError},
        {"the write-back of the table", true, false, [] { platform::FailWriteBack(true); },
         kConvertSessionWriteError},
        {"the write-back of the table, told only by the sync", true, false,
         [] { platform::FailSyncOnly(true); }, kConvertSessionWriteError},
        {"the table written", true, false, [] {}, kConvertDone},
        {"the stopped table", true, true, [] { platform::FailWritesFrom(1); }, kConvertSessionWriteError},
        {"the write-back of the stopped table", true, true, [] { platform::FailWriteBack(true); },
         kConvertSessionWriteError},
        {"a stopped table", true, true, [] {}, kConvertStopped},
    };
    const ConversionPaths paths = ConversionPathsOf(Path("s.gv"));
    Listed listed = PutSession(Session(5), 0, NumbersOfALongSession(), "s.gv");
    m_card.Write(m_cardPath);
    m_writeCard = false;
    bool stops = false;
    // stops is set per case and cleared at the first press, so stop is pressed once, at the first
    // block's position.
    m_dialog.OnLogged = [&stops](const std::string& entry) {
        if (stops && entry == "pos 0") {
            g_bStopConvert = 1; // before block 1
            stops = false;
        }
    };
    // Every case runs twice: with no old files, and with old files the user agrees to replace.
    for (const bool existing : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (existing ? ", replacing" : ""));
            listed.Text = c.text;
            const std::vector<std::string> files =
                c.text ? std::vector<std::string>{"s.txt"} : std::vector<std::string>{"s.gv", "s.ext"};
            RemoveOutputs("s.gv");
            if (existing)
                for (const std::string& file : files)
                    WriteText(Path(file), "old");
            m_shell.Clear();
            // The planned Yes answers the overwrite question when old files exist.
            m_shell.PlanAnswers({IDYES});
            stops = c.stopped;
            const testsupport::FolderChange folder = testsupport::WriteUnderFault(
                m_dir.Path(), c.fault, [&] { EXPECT_EQ(Convert({listed}), c.result); });
            EXPECT_EQ(m_shell.MessageBoxes().size(), existing ? 1u : 0u);
            // The viewer is asked to release only when the run ends as done; a stopped run is
            // never asked.
            EXPECT_EQ(m_dialog.Released.size(), c.result == kConvertDone ? 1u : 0u);
            if (c.result == kConvertDone || c.result == kConvertStopped) {
                const std::string& written = folder.After.at(c.text ? "s.txt" : "s.gv");
                if (c.stopped) {
                    // The samples of the first block.
                    EXPECT_EQ(c.text ? std::ranges::count(written, '\n')
                                     : GvSampleCount(paths.Gv, Session(5)),
                              101);
                } else {
                    // A finished file is larger than the writer's buffer, so it was written out in
                    // more than one go.
                    EXPECT_GT(written.size(), BufferedOutput::kCapacity);
                }
                if (!c.text) {
                    EXPECT_TRUE(CheckPair(paths.Gv).valid);
                }
                // Only this output's files differ from the folder before the run.
                folder.ExpectAsItWasBut(files);
            } else {
                folder.ExpectAsItWas();
            }
        }
    }
    m_dialog.OnLogged = nullptr;
}

// The viewer shows the session whose files are to be replaced. It is asked to let go of them only once the
// new files are whole: a write that fails, or a stop, leaves it open over its files as they were, and no
// file of the run behind; the stop, whose files are not kept, ends with the write error.
TEST_F(SessionConversionTest, TheViewerLetsGoOfItsSessionOnlyWhenItsFilesAreReplaced) {
    struct Case {
        const char* name;
        void (*fault)();
        bool stop;
        LPARAM result;
    };
    const Case cases[] = {
        {"the .gv fails", [] { platform::FailWritesFrom(1); }, false, kConvertSessionWriteError},
        {"the .ext fails", [] { platform::FailWritesFrom(2); }, false, kConvertSummaryWriteError},
        {"the write-back fails", [] { platform::FailWriteBack(true); }, false, kConvertSessionWriteError},
        {"stopped", [] {}, true, kConvertSessionWriteError},
        {"written", [] {}, false, kConvertDone},
    };
    const Listed listed = PutSession(Session(5), 0, {0, 1, 2}, "s.gv");
    m_card.Write(m_cardPath);
    m_writeCard = false;
    const std::vector<std::string> files = {Path("s.gv"), Path("s.ext")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& file : files)
            WriteText(file, "old");
        const std::vector<platform::ExclusiveFile>& viewer = HoldAsTheViewer(files);
        m_dialog.OnLogged = [&](const std::string& entry) {
            // Stop is pressed as the session begins, before any block is written.
            if (c.stop && entry == "range 65535")
                g_bStopConvert = 1;
        };
        m_shell.Clear();
        m_shell.PlanAnswers({IDYES});
        const testsupport::FolderChange folder = testsupport::WriteUnderFault(
            m_dir.Path(), c.fault, [&] { EXPECT_EQ(Convert({listed}), c.result); });
        const bool replaced = c.result == kConvertDone;
        EXPECT_EQ(m_dialog.Released, replaced ? std::vector<std::vector<std::string>>{files}
                                              : std::vector<std::vector<std::string>>{});
        // Both holds stay open unless the files were replaced.
        EXPECT_EQ(viewer[0] && viewer[1], !replaced);
        if (replaced) {
            EXPECT_TRUE(CheckPair(Path("s.gv")).valid);
            // The folder gains no entry, so the outputs were put in place under their own names.
            EXPECT_EQ(folder.After.size(), folder.Before.size()) << "no temporary is left";
        } else {
            folder.ExpectAsItWas();
        }
        m_dialog.OnRelease = nullptr;
        m_dialog.OnLogged = nullptr;
    }
}

// A stop keeps the pair only once both files are in place: with the .ext held by the viewer, the run ends
// with the error of the .ext, the viewer keeps its file and the .gv keeps its bytes.
TEST_F(SessionConversionTest, AStoppedPairWhoseExtIsHeldEndsWithTheExtsWriteError) {
    const Listed listed = PutSession(Session(5), 0, {0, 1, 2}, "s.gv");
    m_card.Write(m_cardPath);
    m_writeCard = false;
    for (const char* file : {"s.gv", "s.ext"})
        WriteText(Path(file), "old");
    const std::vector<platform::ExclusiveFile>& viewer = HoldAsTheViewer({Path("s.ext")});
    m_dialog.OnLogged = [](const std::string& entry) {
        // Stop is pressed as the session begins.
        if (entry == "range 65535")
            g_bStopConvert = 1;
    };
    m_shell.PlanAnswers({IDYES});
    const testsupport::FolderChange folder = testsupport::WriteUnderFault(
        m_dir.Path(), [] {}, [&] { EXPECT_EQ(Convert({listed}), kConvertSummaryWriteError); });
    EXPECT_EQ(m_dialog.Released, std::vector<std::vector<std::string>>{});
    EXPECT_TRUE(viewer[0]);
    folder.ExpectAsItWas();
    m_dialog.OnRelease = nullptr;
    m_dialog.OnLogged = nullptr;
}

// The open session's files were allowed to be written over in a folder the user may not write in (tried as
// an ordinary user), and the run goes on after No: the viewer was never asked to let go of its session.
TEST_F(SessionConversionTest, TheViewerKeepsItsSessionWhenItsFolderCannotBeWritten) {
    const std::string readOnly = Path("read-only");
    std::filesystem::create_directories(readOnly);
    const std::vector<std::string> files = {readOnly + "/a.gv", readOnly + "/a.ext"};
    for (const std::string& file : files)
        WriteText(file, "old");
    // The test folder must be enterable by the ordinary user, and read-only/ not writable.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(readOnly.c_str(), 0555), 0);
    const Listed listed = PutSession(Session(5), 0, {0, 1}, "read-only/a.gv");
    m_card.Write(m_cardPath);
    ASSERT_EQ(chmod(m_cardPath.c_str(), 0644), 0);
    m_writeCard = false;

    enum Fault { kResult = 1, kQuestions = 2, kReleased = 4, kLetGo = 8, kUnwritten = 16, kChanged = 32 };
    const std::optional<int> faults = testsupport::RunAsOrdinaryUser([&] {
        const std::vector<platform::ExclusiveFile>& viewer = HoldAsTheViewer(files);
        // Yes allows overwriting; No to the open failure lets the run go on.
        m_shell.PlanAnswers({IDYES, IDNO});
        int found = Convert({listed}) == kConvertDone ? 0 : kResult;
        if (Boxes() != std::vector<std::pair<std::string, int>>{
                           {"Файл " + files[0] + " уже существует. Перезаписать его?", IDYES},
                           {"Не могу открыть файл " + files[0] + ". Прервать преобразование?", IDNO}})
            found |= kQuestions;
        if (!m_dialog.Released.empty())
            found |= kReleased;
        if (!viewer[0] || !viewer[1])
            found |= kLetGo;
        if (m_dialog.Unwritten != std::vector<int>{0})
            found |= kUnwritten;
        if (FileText(files[0]) != "old" || FileText(files[1]) != "old")
            found |= kChanged;
        return found;
    });
    chmod(readOnly.c_str(), 0755);
    EXPECT_EQ(faults, std::optional<int>(0));
}

TEST_F(SessionConversionTest, EndsWhenTheCardFileDoesNotOpen) {
    m_writeCard = false;
    m_cardPath = Path("missing.rgd");
    EXPECT_EQ(Convert({PutSession(Session(5), 0, {0, 1}, "s.gv")}), kConvertCannotOpen);
    EXPECT_EQ(m_dialog.MissingBlocks, 0u);
    EXPECT_EQ(m_shell.MessageBoxes(),
              (std::vector<ShellCall>{{ShellCall::MessageBox,
                                       "Не могу открыть файл " + m_cardPath + "\nФайл не найден.", "TAVIK_3",
                                       MB_OK | MB_ICONERROR, IDOK}}));
    // With the card unopened, the log holds only the total range and its resets before the done
    // message, which reports no filled blocks.
    EXPECT_EQ(m_dialog.Log, (std::vector<std::string>{"total range 1", "total 0", "total 0", "done 0 1"}));
    EXPECT_FALSE(Exists(Path("s.gv")));
}

TEST_F(SessionConversionTest, EndsWithAReadErrorWhereTheCardIsCutShort) {
    // Blocks 0 to 4 of 101 samples on ring pages 0 to 4 (absolute pages 17 to 21); the file ends inside or at
    // the start of page 20, so blocks 0 to 2 are converted.
    const std::pair<const char*, std::uint64_t> cuts[] = {{"at a page", 20 * kRgdPageSize},
                                                          {"inside a block", 20 * kRgdPageSize + 300}};
    const RgdSessionHeader header = Session(5);
    for (const auto& [name, size] : cuts) {
        SCOPED_TRACE(name);
        RemoveOutputs("cut.gv");
        m_card = Card(64);
        const Listed listed = PutSession(header, 0, {0, 1, 2, 3, 4}, "cut.gv");
        m_card.TruncateTo(size);
        // The read error keeps the three blocks read before the cut, 303 samples in the .gv.
        EXPECT_EQ(Convert({listed}), kConvertReadError);
        EXPECT_EQ(m_dialog.MissingBlocks, 0u);
        EXPECT_EQ(GvSampleCount(Path("cut.gv"), header), 303);
    }
}

TEST(SessionConversionPathsTest, ReplacesTheExtensionOfTheFileNameOnly) {
    struct Case {
        std::string name;
        std::string folder;
        std::string gv;
        std::string ext;
        std::string txt;
    };
    // Only the last dot of the file name counts. A dot in a folder name stays, "s.a.b" loses only
    // ".b", a name with no extension gains one, and a bare name's folder is ".".
    const Case cases[] = {
        {"/d/Data.2011/s.gv", "/d/Data.2011", "/d/Data.2011/s.gv", "/d/Data.2011/s.ext",
         "/d/Data.2011/s.txt"},
        {"/d/Data.2011/s", "/d/Data.2011", "/d/Data.2011/s.gv", "/d/Data.2011/s.ext", "/d/Data.2011/s.txt"},
        {"/d/x.gv/s.rgd", "/d/x.gv", "/d/x.gv/s.gv", "/d/x.gv/s.ext", "/d/x.gv/s.txt"},
        {"s.a.b", ".", "s.a.gv", "s.a.ext", "s.a.txt"},
        {"/s.dat", "/", "/s.gv", "/s.ext", "/s.txt"},
    };
    for (const Case& c : cases) {
        const ConversionPaths paths = ConversionPathsOf(c.name);
        EXPECT_EQ(paths.Folder, c.folder) << c.name;
        EXPECT_EQ(paths.Gv, c.gv) << c.name;
        EXPECT_EQ(paths.Ext, c.ext) << c.name;
        EXPECT_EQ(paths.Txt, c.txt) << c.name;
    }
}

// The converter's own unpacking against the sample layout's decoder, on payloads of random bytes (padding
// bits and unused digital bits included), for every width.
TEST(SessionConversionUnpackerTest, UnpacksEveryWidthAsTheSampleLayoutDoes) {
    // One channel of each width from 8 to 24, with either sign, then one mixed layout.
    std::vector<std::vector<std::int8_t>> layouts;
    for (int width = 8; width <= 24; ++width) {
        layouts.push_back({static_cast<std::int8_t>(width)});
        layouts.push_back({static_cast<std::int8_t>(-width)});
    }
    layouts.push_back({9, -17, 24, -8, 12});
    // A fixed seed keeps the random payloads the same on every run.
    std::mt19937 random(2011);
    for (const std::vector<std::int8_t>& widths : layouts) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>(widths.begin(), widths.end())));
        RgdSessionHeader header = Session(5);
        header.AnalogCount = static_cast<std::uint8_t>(widths.size());
        // Twelve digital channels take 2 bytes, whose top 4 bits are random too.
        header.DigitalCount = 12;
        for (std::size_t j = 0; j < widths.size(); ++j)
            header.Analog[j].Width = widths[j];
        std::vector<std::uint8_t> payload(kRgdBlockPayloadSize);
        for (std::uint8_t& byte : payload)
            byte = static_cast<std::uint8_t>(random());

        const BlockUnpacker unpacker(header);
        const RgdSampleLayout layout(header);
        ASSERT_EQ(unpacker.SamplesPerBlock(), layout.SamplesPerBlock());
        const int samples = unpacker.SamplesPerBlock();
        const int recordSize = unpacker.RecordSize();
        std::vector<std::uint8_t> records(static_cast<std::size_t>(samples * recordSize));
        RunExtremes extremes(unpacker.AnalogCount(), unpacker.DigitalBytes());
        // In two stretches, as a block is cut where a summary record is complete.
        unpacker.Unpack(payload.data(), 0, 3, records.data(), extremes);
        unpacker.Unpack(payload.data(), 3, samples - 3, records.data() + 3 * recordSize, extremes);

        RunExtremes expected(unpacker.AnalogCount(), unpacker.DigitalBytes());
        for (int s = 0; s < samples; ++s) {
            const std::uint8_t* sample = layout.SampleInPayload(payload.data(), s);
            const std::uint8_t* record = records.data() + s * recordSize;
            for (int j = 0; j < layout.AnalogCount(); ++j) {
                const std::int32_t code = layout.AnalogCode(sample, j);
                // Each analog code is stored in 4 bytes at 4 · j of the record, followed by the
                // sample's raw digital bytes.
                ASSERT_EQ(LoadInt32(record + 4 * j), code) << "sample " << s << " channel " << j;
                expected.Analog[j] = {std::max(expected.Analog[j].Max, code),
                                      std::min(expected.Analog[j].Min, code)};
            }
            // The 2 digital bytes end each sample.
            const std::uint8_t* bits = sample + layout.BytesPerSample() - 2;
            for (int b = 0; b < 2; ++b) {
                ASSERT_EQ(record[4 * layout.AnalogCount() + b], bits[b]) << "sample " << s;
                // AnySet ORs and AllSet ANDs each digital byte over all the samples.
                expected.AnySet[b] |= bits[b];
                expected.AllSet[b] &= bits[b];
            }
        }
        EXPECT_EQ(extremes.Analog, expected.Analog);
        EXPECT_EQ(extremes.AnySet, expected.AnySet);
        EXPECT_EQ(extremes.AllSet, expected.AllSet);
    }
}

// The text table's numbers against printf: exact ties (multiples of 1/32 scaled by 10,000 end in .5), values
// that round up across the point, signs of values that round to zero, and magnitudes on both sides of the
// fast path's limit.
TEST(SessionConversionDecimalsTest, WritesWhatPrintfWrites) {
    std::vector<double> values = {0,
                                  -0.0,
                                  0.03125,
                                  0.09375,
                                  -0.03125,
                                  0.99995,
                                  9.99995,
                                  -4e-5,
                                  -5e-5,
                                  1e-320,
                                  12.5,
                                  1e13 + 0.5,
                                  99999999999999.98,
                                  1e14,
                                  -1e15,
                                  1.7976931348623157e308,
                                  -1e300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    std::mt19937_64 random(1251);
    for (int k = 0; k < 100'000; ++k) {
        // units runs from -1,000,000,000 to 999,999,999, so units / 32 lies within about
        // ±31,250,000.
        const auto units = static_cast<std::int64_t>(random() % 2'000'000'000) - 1'000'000'000;
        values.push_back(static_cast<double>(units) / 32);
        // A 53-bit integer fits a double exactly. Scaled by 2^-100 to 2^19, it covers magnitudes
        // from tiny to beyond 10^20.
        values.push_back(
            std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 100));
        // The scaling of a 16-bit channel over -100 to 100, as the text table applies it, here
        // over a much wider range of codes.
        values.push_back(static_cast<double>(units) * (200.0 / 65535) - 100);
    }
    char written[kFourDecimalsMaxChars + 1];
    for (const double value : values) {
        // WriteFourDecimals returns the end of what it wrote, so the text is taken up to that end
        // and needs no terminator.
        const char* end = WriteFourDecimals(value, written);
        const char* begin = written;
        // hexfloat prints the exact value of a failing case.
        ASSERT_EQ(std::string(begin, end), FormatText("%0.4f", value)) << std::hexfloat << value;
    }
}

} // namespace
