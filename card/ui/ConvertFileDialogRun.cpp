// The conversion dialog's run of the conversion (the survey of the data file and the user's choices for each
// session are in ConvertFileDialog.cpp): the start button that starts and stops it, the job its worker is
// given, the worker's progress in the two bars, what the worker asks of the dialog on the GUI thread (a
// profile to load, the viewer's session to close over its outputs) and tells it (a session left unwritten),
// and the run's end.

#include "card/ui/ConvertFileDialog.h"

#include "card/ProfileDatabase.h"
#include "card/SessionConversion.h"
#include "card/ui/ConversionOutcome.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"

#include <cstdint>
#include <span>

namespace {

constexpr const char* kStartText = "Преобразовать";
constexpr const char* kStopText = "Остановить";

} // namespace

void CConvertFileDialog::ResetRunControls() {
    m_startButton.SetWindowText(kStartText);
    m_startButton.EnableWindow(FALSE);
    m_sessionProgress.SetPos(0);
    m_totalProgress.SetPos(0);
}

void CConvertFileDialog::StartOrStopConversion() {
    if (m_startButton.GetWindowText() != kStartText) {
        g_bStopConvert = 1;
        return;
    }
    g_bStopConvert = 0;
    const int count = m_sessionList.GetCount();
    if (!HasSurvey() || count <= 0)
        return;

    auto job = std::make_unique<ConvertSessionsJob>();
    job->Dialog = this;
    job->Path = m_dataFilePath;
    job->Header = m_survey->Header();
    job->SessionCount = SessionCount();
    job->Pairs = m_survey->Pairs();
    job->ProfileIds = m_choices->ProfileIds.data();
    job->Names = m_choices->Names.data();
    job->TextFlags = m_choices->TextFlags.data();
    for (int i = 0; i < count && i < kSurveyCapacity; ++i)
        job->Selected[static_cast<std::size_t>(i)] = m_sessionList.GetSel(i) > 0 ? 1 : 0;

    m_openFileButton.EnableWindow(FALSE);
    EnableChoices(FALSE);
    m_startButton.SetWindowText(kStopText);
    m_unwritten.clear();
    // The previous conversion has sent its final message and has nothing left to send.
    m_conversionWorker.Join();
    m_converting = m_conversionWorker.Start(ConvertSessionsThread, std::move(job));
    if (!m_converting) {
        m_openFileButton.EnableWindow(TRUE);
        EnableChoices(TRUE);
        m_startButton.SetWindowText(kStartText);
    }
}

LRESULT CConvertFileDialog::OnConvertDone(WPARAM missingBlocks, LPARAM result) {
    m_converting = false;
    g_bStopConvert = 0;
    if (!ControlsExist())
        return 0;
    if (result == kConvertDone && HasSurvey()) {
        const std::span<const std::string> names(m_choices->Names.data(), SessionCount());
        const std::span<const std::int32_t> textFlags(m_choices->TextFlags.data(), SessionCount());
        // The list stays disabled until the run's end is handled: its selection is still the run's.
        std::vector<std::int32_t> converted(names.size(), 0);
        for (const int index : m_sessionList.GetSelItems())
            if (index >= 0 && static_cast<std::size_t>(index) < converted.size())
                converted[static_cast<std::size_t>(index)] = 1;
        // A session left unwritten is no converted one, and the end names it as the list does: even the quick
        // conversion, silent when its session was written, says so.
        std::vector<std::string> unwritten;
        for (const int index : m_unwritten) {
            if (index < 0 || static_cast<std::size_t>(index) >= converted.size())
                continue;
            converted[static_cast<std::size_t>(index)] = 0;
            m_sessionList.GetText(index, unwritten.emplace_back());
        }
        if (!m_quick || !unwritten.empty())
            ShowMessage(ConversionResultMessage(result, missingBlocks, unwritten));
        const bool openLast = m_openLastCheck.GetCheck() == BST_CHECKED;
        const std::string resultName = ResultSessionName(m_quick, openLast, names, textFlags, converted);
        if (!resultName.empty()) {
            m_resultName = resultName;
            EndIfIdle();
        }
    } else {
        ShowMessage(ConversionResultMessage(result, missingBlocks));
    }
    if (!m_ended) {
        m_openFileButton.EnableWindow(TRUE);
        EnableChoices(TRUE);
        m_startButton.SetWindowText(kStartText);
        ShowSelection();
    }
    return 0;
}

LRESULT CConvertFileDialog::OnProgressRange(WPARAM upper, LPARAM) {
    if (ControlsExist())
        m_sessionProgress.SetRange32(0, static_cast<int>(upper));
    return 0;
}

LRESULT CConvertFileDialog::OnProgressPos(WPARAM position, LPARAM) {
    if (ControlsExist())
        m_sessionProgress.SetPos(static_cast<int>(position));
    return 0;
}

LRESULT CConvertFileDialog::OnTotalProgressRange(WPARAM upper, LPARAM) {
    if (ControlsExist())
        m_totalProgress.SetRange32(0, static_cast<int>(upper));
    return 0;
}

LRESULT CConvertFileDialog::OnTotalProgressPos(WPARAM position, LPARAM) {
    if (ControlsExist())
        m_totalProgress.SetPos(static_cast<int>(position));
    return 0;
}

LRESULT CConvertFileDialog::OnLoadProfile(WPARAM profileId, LPARAM record) {
    if (profileId == 0 || record == 0)
        return 0;
    return LoadProfile(g_strDatabasePath, static_cast<std::int32_t>(profileId),
                       reinterpret_cast<ProfileRecord*>(record))
               ? 1
               : 0;
}

// Closing the session shown lets go of its files, which only the viewer's document holds while this dialog
// is up; the worker then finds them free to write.
LRESULT CConvertFileDialog::OnReleaseOutput(WPARAM, LPARAM files) {
    if (m_document && files)
        m_document->CloseSessionOver(*reinterpret_cast<const std::vector<std::string>*>(files));
    return 0;
}

LRESULT CConvertFileDialog::OnSessionUnwritten(WPARAM index, LPARAM) {
    m_unwritten.push_back(static_cast<int>(index));
    return 0;
}
