#include "card/SessionConversion.h"

#include "card/ConvertedChannelTables.h"
#include "card/ConvertedSessionRecord.h"
#include "card/ProfileRecords.h"
#include "card/RgdSessionHeader.h"
#include "card/RunBlockReader.h"
#include "card/SessionBlockWalk.h"
#include "card/SessionPairOutput.h"
#include "card/TextTableOutput.h"
#include "card/format/RgdHeader.h"
#include "platform/core/ExclusiveFile.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/ShellServices.h"
#include "platform/core/StagedFile.h"
#include "platform/core/TextFormat.h"
#include "session/file/CannotOpenFileText.h"
#include "session/output/BufferedOutput.h"
#include "session/settings/ProgramGlobals.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <vector>

std::atomic<int> g_bStopConvert{0};
std::atomic<int> g_bYesToAll{0};

namespace {

// The caption of the question about an existing file.
constexpr const char* kOverwriteCaption = "TAVIK";

// How a run ends. The missing blocks filled are reported when every session was handled and when the user
// stopped the run with the button, not after a question or a failure.
struct RunEnding {
    ConvertResult Result = kConvertDone;
    bool ReportsMissingBlocks = true;
};

class ConversionRun {
public:
    explicit ConversionRun(const ConvertSessionsJob& job)
        : m_job(job), m_ring(job.Header ? DecodeRgdHeader(job.Header) : std::nullopt) {}

    RunEnding Run();
    std::uint64_t MissingBlocks() const { return m_missingBlocks; }

private:
    // Each step of a session answers nothing to go on, or how the run ends.
    using Step = std::optional<RunEnding>;

    Step ConvertSession(int index);
    Step WriteSessionPair(int index, const RgdSessionHeader& header, const SessionRecord& record,
                          const ConversionPaths& paths, const CardDataFile& card, const SessionRun& run);
    Step WriteTextTable(int index, const RgdSessionHeader& header, const ConversionPaths& paths,
                        const CardDataFile& card, const SessionRun& run);
    // Walks the run into the output, closes it, puts its files in place and clears the session's progress
    // and status.
    Step Finish(int index, ConvertedSampleSink& output, ConvertResult headersWritten,
                const RgdSessionHeader& header, const CardDataFile& card, const SessionRun& run);
    // Puts the files of a session in place as the way its writing ended allows; nothing when a write failed.
    std::optional<platform::Placement> PlaceOutput(ConvertedSampleSink& output, ConvertResult result);

    // True to go on: no file of the session exists, "Да для всех" was given in this run, or the user allows
    // overwriting them now.
    bool MayOverwrite(std::initializer_list<const std::string*> files);
    // Asks the dialog to let go of the files if the viewer shows them, now that they are to be replaced.
    void ReleaseOutput(std::vector<std::string> files);
    // Asks the user whether to stop the run now that the output for path cannot be started; the session at
    // index is left unwritten when the run goes on.
    Step OutputNotStarted(int index, const std::string& path);
    // The same, now that the target at path refused the whole output when it was to be put in place.
    Step PlacementRefused(int index, const std::string& path);
    // Asks question about path; Yes stops the run, No leaves the session at index unwritten.
    Step StopOrSkip(int index, const char* question, const std::string& path);
    // Tells the dialog that the session at index is left without its files, and goes on with the next.
    Step Unwritten(int index);
    // True when the user answers Yes to a question that offers to stop.
    bool UserStops(const std::string& question);
    std::optional<ProfileRecord> LoadProfile(int index);
    void Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        m_job.Dialog->SendMessage(message, wParam, lParam);
    }
    void SendStatus(const std::string& text) {
        Send(UM_FILE_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    const ConvertSessionsJob& m_job;
    const std::optional<RgdHeader> m_ring;
    std::uint64_t m_missingBlocks = 0;
};

RunEnding ConversionRun::Run() {
    g_bYesToAll = 0;
    Send(UM_TOTAL_PROGRESS_RANGE, static_cast<WPARAM>(std::max(m_job.SessionCount, 0)));
    const int sessions = std::clamp(m_job.SessionCount, 0, kSurveyCapacity);
    for (int i = 0; i < sessions; ++i) {
        Send(UM_TOTAL_PROGRESS_POS, static_cast<WPARAM>(i));
        if (!m_job.Selected[static_cast<std::size_t>(i)])
            continue;
        if (const Step ending = ConvertSession(i))
            return *ending;
    }
    return {};
}

ConversionRun::Step ConversionRun::ConvertSession(int index) {
    const SessionRunPair& pair = m_job.Pairs[index];
    const RgdSessionHeader header = DecodeRgdSessionHeader(pair.Entry);
    const SessionRun& run = *pair.Run;
    const std::optional<SessionRecord> record = ConvertedSessionRecord(header, run);
    if (!record) {
        platform::Shell().MessageBox(
            FormatText("Заголовок сессии %d содержит ошибки. Сессия не может быть преобразована",
                       static_cast<int>(header.SessionId)),
            kProgramTitle, MB_OK | MB_ICONERROR);
        return Unwritten(index);
    }

    const ConversionPaths paths = ConversionPathsOf(m_job.Names[index]);
    const std::optional<std::uint64_t> freeBytes =
        m_job.FreeSpace ? m_job.FreeSpace(paths.Folder) : std::nullopt;
    const double neededBytes = 1.5 * static_cast<double>(record->SampleCount) *
                               static_cast<double>(SampleRecordSize(header.AnalogCount, header.DigitalCount));
    if (freeBytes && neededBytes > static_cast<double>(*freeBytes)) {
        if (UserStops("Недостаточно места на диске. Прервать преобразование?"))
            return RunEnding{kConvertStopped, false};
        return Unwritten(index);
    }

    const CardDataFile card(m_job.Path);
    if (!card) {
        platform::Shell().MessageBox(CannotOpenFileText(m_job.Path, card.Error()), kProgramTitle,
                                     MB_OK | MB_ICONERROR);
        return RunEnding{kConvertCannotOpen, false};
    }
    if (!m_ring)
        return RunEnding{kConvertReadError, false};
    if (m_job.TextFlags[index]) {
        if (!MayOverwrite({&paths.Txt}))
            return Unwritten(index);
        return WriteTextTable(index, header, paths, card, run);
    }
    if (!MayOverwrite({&paths.Gv, &paths.Ext}))
        return Unwritten(index);
    return WriteSessionPair(index, header, *record, paths, card, run);
}

// The files are written under temporary names: those of the session the viewer shows are accepted for now,
// as the viewer lets go of them once the new files are whole.
ConversionRun::Step ConversionRun::WriteSessionPair(int index, const RgdSessionHeader& header,
                                                    const SessionRecord& record, const ConversionPaths& paths,
                                                    const CardDataFile& card, const SessionRun& run) {
    platform::StagedFilePair files =
        platform::OpenStagedPair(paths.Gv, paths.Ext, platform::HeldTarget::CheckWhenPlaced);
    if (!files)
        return OutputNotStarted(index, files.RefusedPath);
    Send(UM_PROGRESS_RANGE, kSessionProgressRange);
    SendStatus("Write " + paths.Gv);

    const std::optional<ProfileRecord> analogProfile = LoadProfile(index);
    const auto analog = ConvertedAnalogSettings(header, analogProfile ? &*analogProfile : nullptr);
    const std::optional<ProfileRecord> digitalProfile = LoadProfile(index);
    const auto digital = ConvertedDigitalSettings(header, digitalProfile ? &*digitalProfile : nullptr);
    SessionPairOutput output(header, BufferedOutput(std::move(files.First)),
                             BufferedOutput(std::move(files.Second)));
    return Finish(index, output, output.WriteHeaders(record, *analog, *digital), header, card, run);
}

ConversionRun::Step ConversionRun::WriteTextTable(int index, const RgdSessionHeader& header,
                                                  const ConversionPaths& paths, const CardDataFile& card,
                                                  const SessionRun& run) {
    platform::StagedFile txt = platform::StagedFile::Open(paths.Txt, platform::HeldTarget::CheckWhenPlaced);
    if (!txt)
        return OutputNotStarted(index, paths.Txt);
    Send(UM_PROGRESS_RANGE, kSessionProgressRange);
    SendStatus("Write " + paths.Txt);

    const std::optional<ProfileRecord> profile = LoadProfile(index);
    const auto analog = ConvertedAnalogSettings(header, profile ? &*profile : nullptr);
    TextTableOutput output(header, *analog, BufferedOutput(std::move(txt)));
    return Finish(index, output, kConvertDone, header, card, run);
}

ConversionRun::Step ConversionRun::Finish(int index, ConvertedSampleSink& output,
                                          ConvertResult headersWritten, const RgdSessionHeader& header,
                                          const CardDataFile& card, const SessionRun& run) {
    ConvertResult result = headersWritten;
    if (result == kConvertDone) {
        RunBlockReader reader(card, *m_ring, run);
        result = WalkSessionBlocks(*m_job.Dialog, reader, run, header.SessionId,
                                   RgdSampleLayout(header).SamplesPerBlock(), output, m_missingBlocks);
    }
    // A finished or stopped session whose files cannot be closed or put in place has lost what was written:
    // it ends with the write error of the file, as a write that failed.
    const bool keeps = result == kConvertDone || result == kConvertStopped;
    const ConvertResult closed = output.Close();
    if (keeps && closed != kConvertDone)
        result = closed;
    const std::optional<platform::Placement> placed = PlaceOutput(output, result);
    Send(UM_PROGRESS_POS, 0);
    Send(UM_TOTAL_PROGRESS_POS, 0);
    SendStatus("");
    if (result == kConvertDone && placed->outcome == platform::Placement::Refused)
        return PlacementRefused(index, placed->path);
    if (keeps && placed && !*placed)
        result = output.WriteErrorOf(placed->path);
    if (result == kConvertDone)
        return std::nullopt;
    return RunEnding{result, result == kConvertStopped};
}

// Whole files replace those they are named after, the viewer letting go of the session it shows over them
// just before. A run stopped, or ended by the card, keeps what was written, but never in place of files
// still held: the session the viewer shows stays open over its own files. A write that failed leaves the
// folder as it was.
std::optional<platform::Placement> ConversionRun::PlaceOutput(ConvertedSampleSink& output,
                                                              ConvertResult result) {
    if (result == kConvertSessionWriteError || result == kConvertSummaryWriteError)
        return std::nullopt;
    if (result == kConvertDone)
        ReleaseOutput(output.Targets());
    return output.Place();
}

bool ConversionRun::MayOverwrite(std::initializer_list<const std::string*> files) {
    if (g_bYesToAll)
        return true;
    const auto existing = std::find_if(files.begin(), files.end(), [](const std::string* file) {
        std::error_code error;
        return std::filesystem::exists(*file, error);
    });
    if (existing == files.end())
        return true;
    const int answer = platform::Shell().XMessageBox(
        FormatText("Файл %s уже существует. Перезаписать его?", (*existing)->c_str()), kOverwriteCaption,
        MB_YESNO | XMSG_YES_TO_ALL | MB_ICONQUESTION);
    if (answer == XMSG_ID_YES_TO_ALL)
        g_bYesToAll = 1;
    return answer == IDYES || answer == XMSG_ID_YES_TO_ALL;
}

void ConversionRun::ReleaseOutput(std::vector<std::string> files) {
    Send(UM_CONVERT_RELEASE_OUTPUT, 0, reinterpret_cast<LPARAM>(&files));
}

// A file held in this program is not why: it is accepted here and let go of only once the new files are
// whole.
ConversionRun::Step ConversionRun::OutputNotStarted(int index, const std::string& path) {
    return StopOrSkip(index, "Не могу открыть файл %s. Прервать преобразование?", path);
}

// A file that this program itself still holds is a session open in the viewer (or in its open dialog's
// preview) that was not let go: the user is told so, not merely that the file does not open. What was
// written for the session is gone by now, and its files are as they were.
ConversionRun::Step ConversionRun::PlacementRefused(int index, const std::string& path) {
    if (!platform::IsHeldExclusively(path))
        return OutputNotStarted(index, path);
    return StopOrSkip(index, "Файл %s - сессия, открытая в программе. Прервать преобразование?", path);
}

ConversionRun::Step ConversionRun::StopOrSkip(int index, const char* question, const std::string& path) {
    if (UserStops(FormatText(question, path.c_str())))
        return RunEnding{kConvertStopped, false};
    return Unwritten(index);
}

ConversionRun::Step ConversionRun::Unwritten(int index) {
    Send(UM_CONVERT_SESSION_UNWRITTEN, static_cast<WPARAM>(index));
    return std::nullopt;
}

bool ConversionRun::UserStops(const std::string& question) {
    return platform::Shell().MessageBox(question, kProgramTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::optional<ProfileRecord> ConversionRun::LoadProfile(int index) {
    ProfileRecord profile;
    if (m_job.Dialog->SendMessage(UM_CONVERT_LOAD_PROFILE, static_cast<WPARAM>(m_job.ProfileIds[index]),
                                  reinterpret_cast<LPARAM>(&profile)) == 0)
        return std::nullopt;
    return profile;
}

} // namespace

int ConvertSessionsThread(std::unique_ptr<ConvertSessionsJob> job) {
    ConversionRun run(*job);
    const RunEnding ending = run.Run();
    job->Dialog->SendMessage(UM_TOTAL_PROGRESS_POS, 0, 0);
    job->Dialog->SendMessage(UM_CONVERT_DONE, ending.ReportsMissingBlocks ? run.MissingBlocks() : 0,
                             ending.Result);
    return 0;
}
