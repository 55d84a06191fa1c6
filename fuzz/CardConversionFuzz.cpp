// A card file from outside: the input is data.rgd, surveyed as the conversion dialog surveys a card it opens;
// the first session found is then converted without a profile into a session pair, as "Преобразовать" does
// for a session the user selected. Whatever the card holds, a pair the conversion reports as written must
// pass the viewer's open checks and open (a session too short to show is refused as the viewer refuses it),
// and is then read, navigated and drawn; anything else aborts as a finding.

#include "card/DataFileSurvey.h"
#include "card/RgdSessionHeader.h"
#include "card/SessionConversion.h"
#include "card/format/RgdPages.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/SessionExercise.h"
#include "platform/core/MessageTarget.h"
#include "session/document/SessionPairHold.h"
#include "session/file/SessionPairCheck.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Stands in for the conversion dialog: keeps how the survey and the conversion ended, and has no profile
// to give.
class ConversionDialog : public CMessageTarget {
public:
    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnMessage<UM_INDEX_DONE, &ConversionDialog::OnIndexDone>(),
            OnMessage<UM_CONVERT_LOAD_PROFILE, &ConversionDialog::OnLoadProfile>(),
            OnMessage<UM_CONVERT_DONE, &ConversionDialog::OnConvertDone>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

    std::optional<LPARAM> SurveyResult;
    std::optional<LPARAM> ConversionResult;

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    LRESULT OnIndexDone(WPARAM, LPARAM result) {
        SurveyResult = result;
        return 0;
    }
    LRESULT OnLoadProfile(WPARAM, LPARAM) { return 0; }
    LRESULT OnConvertDone(WPARAM, LPARAM result) {
        ConversionResult = result;
        return 0;
    }
};

// The buffers the dialog hands the survey, and the survey's results in them.
struct SurveyBuffers {
    std::vector<std::uint8_t> Header = std::vector<std::uint8_t>(kRgdPageSize);
    std::vector<std::uint8_t> Table = std::vector<std::uint8_t>(kSurveyCapacity * kRgdSessionHeaderSize);
    std::int32_t EntryCount = 0;
    std::vector<SessionRun> Runs = std::vector<SessionRun>(kSurveyCapacity);
    std::int32_t RunCount = 0;
    std::vector<SessionRunPair> Pairs = std::vector<SessionRunPair>(kSurveyCapacity);
    std::int32_t PairCount = 0;
};

[[noreturn]] void Finding(const char* what, const std::string& gvPath) {
    std::fprintf(stderr, "finding: %s (%s)\n", what, gvPath.c_str());
    std::abort();
}

SessionPairCheck CheckPair(const std::string& gvPath) {
    const int gv = ::open(gvPath.c_str(), O_RDONLY | O_CLOEXEC);
    const int ext = ::open(ExtPathOf(gvPath).c_str(), O_RDONLY | O_CLOEXEC);
    const SessionPairCheck check = ValidateSessionPair(kGv3x, gv, ext);
    ::close(gv);
    ::close(ext);
    return check;
}

// The pair a conversion reported as written, opened as the viewer opens it.
void OpenConvertedPair(const std::string& gvPath) {
    if (ReadSessionFileVersion(gvPath) != kGv3x)
        Finding("the converted .gv does not carry the tag of its version", gvPath);
    const SessionPairCheck check = CheckPair(gvPath);
    if (!check.valid)
        Finding("the converted pair fails the viewer's header checks", gvPath);
    SessionPairHold hold;
    switch (hold.Open(kGv3x, gvPath)) {
    case SessionPairHold::Outcome::Opened:
        fuzz::ExerciseSession(*hold.Session());
        return;
    case SessionPairHold::Outcome::BadSession:
        if (check.record.SampleCount < kFewestSessionSamples)
            return;
        Finding("the viewer cannot build the converted session", gvPath);
    default:
        Finding("the viewer cannot open the converted pair", gvPath);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const testsupport::TempDir folder;
    static const std::string cardPath = folder.File("data.rgd");
    static const std::string outputName = folder.File("session.gv");
    static ConversionDialog dialog;
    static SurveyBuffers survey;

    fuzz::WriteWholeFile(cardPath, {data, size});
    survey.EntryCount = survey.RunCount = survey.PairCount = 0;
    dialog.SurveyResult.reset();
    auto surveyJob = std::make_unique<IndexDataFileJob>();
    surveyJob->Dialog = &dialog;
    surveyJob->Path = cardPath;
    surveyJob->Header = survey.Header.data();
    surveyJob->Table = survey.Table.data();
    surveyJob->EntryCount = &survey.EntryCount;
    surveyJob->Runs = survey.Runs.data();
    surveyJob->RunCount = &survey.RunCount;
    surveyJob->Pairs = survey.Pairs.data();
    surveyJob->PairCount = &survey.PairCount;
    IndexDataFileThread(std::move(surveyJob));
    if (dialog.SurveyResult != kIndexDone || survey.PairCount == 0)
        return 0;

    for (const std::string& file : {outputName, ExtPathOf(outputName)})
        std::filesystem::remove(file);
    const std::int32_t noProfile = 0;
    const std::int32_t notText = 0;
    dialog.ConversionResult.reset();
    auto conversionJob = std::make_unique<ConvertSessionsJob>();
    conversionJob->Dialog = &dialog;
    conversionJob->Path = cardPath;
    conversionJob->Header = survey.Header.data();
    conversionJob->SessionCount = 1;
    conversionJob->Pairs = survey.Pairs.data();
    conversionJob->ProfileIds = &noProfile;
    conversionJob->Names = &outputName;
    conversionJob->TextFlags = &notText;
    conversionJob->Selected[0] = 1;
    ConvertSessionsThread(std::move(conversionJob));
    if (!dialog.ConversionResult)
        Finding("the conversion never reported how it ended", outputName);
    if (*dialog.ConversionResult == kConvertDone && std::filesystem::exists(outputName))
        OpenConvertedPair(outputName);
    return 0;
}
