#pragma once

// The viewer's only document: the open session with its files, the tables of calculated channels and labels
// that live for one session, the print options, and the folder the file dialogs start in. It reports what
// changes to the main window by message and repaints the views through the shell; it never writes a file
// itself and is never "modified".

#include "platform/core/ExclusiveFile.h"
#include "platform/core/FileMapping.h"
#include "platform/core/MessageTarget.h"
#include "session/CalcChannel.h"
#include "session/Label.h"
#include "session/SessionData.h"

#include <array>
#include <memory>
#include <string>

inline constexpr int kCalcChannelSlots = 100;
inline constexpr int kMaxCalcChannels = 99;
inline constexpr int kLabelSlots = 100;
inline constexpr int kLegendChannels = 96;

// What a printed page shows besides the graph.
struct PrintOptions {
    int Caption = 0;
    std::string CaptionText;
    int Info = 0;
    std::string InfoText;
    int Legend = 0;
    std::array<int, kLegendChannels> LegendChannel{};
};

class CTavikDoc : public CMessageTarget {
public:
    CTavikDoc();
    ~CTavikDoc() override;

    // Closes what was open, checks, opens and maps the pair of the .gv at gvPath, and shows it. Failures are
    // shown to the user; the document is then empty.
    void OpenSession(const std::string& gvPath);
    // Back to the empty state: tables and print options cleared, the pair closed, the title without a
    // session.
    void CloseSession();
    void NotifySessionAttached();
    void NotifyChannelsChanged();

    // The open session, or none.
    CSessionData* GetSession() const { return m_session.get(); }
    bool HasSession() const { return m_session != nullptr; }

    BOOL GetEmptyCalcChannelRecord(CalcChannelRecord* record) const {
        return ::GetEmptyCalcChannelRecord(record);
    }
    BOOL GetDefaultCalcChannelRecord(CalcChannelRecord* record) const {
        return ::GetDefaultCalcChannelRecord(m_session.get(), record);
    }

    // Commands that act on the open session (nothing without one).
    void CenterActiveChannel();
    void CenterAllChannels();
    void Autoscale();
    void EnterAddLabelMode();

    const std::string& GetLastSessionFolder() const { return m_lastSessionFolder; }
    // The folder of a file just opened or saved, so the next file dialog starts there.
    void RememberSessionFolder(const std::string& path);
    const PrintOptions& GetPrintOptions() const { return m_print; }
    int GetCalcChannelCount() const { return m_calcChannelCount; }
    int GetLabelCount() const { return m_labelCount; }
    const CCalcChannel& CalcChannel(int index) const {
        return m_calcChannels[static_cast<std::size_t>(index)];
    }
    const CLabel& Label(int index) const { return m_labels[static_cast<std::size_t>(index)]; }

    // The mouse mode to go back to after a label is added; read by the main graph.
    int m_savedMouseMode = 1;

private:
    bool OpenPair(int version, const std::string& gvPath);
    void ResetSessionTables();
    void ClearPrintOptions();
    // Clears the status text and shows a failure of the open in an error box.
    void ReportOpenFailure(const std::string& text);

    platform::ExclusiveFile m_gvFile;
    platform::FileMapping m_gvMapping;
    platform::ExclusiveFile m_extFile;
    platform::FileMapping m_extMapping;
    std::unique_ptr<CSessionData> m_session;
    int m_calcChannelCount = 0;
    std::array<CCalcChannel, kCalcChannelSlots> m_calcChannels;
    int m_labelCount = 0;
    std::array<CLabel, kLabelSlots> m_labels;
    PrintOptions m_print;
    std::string m_lastSessionFolder;
};

// The single document, or none before it exists and after it is gone.
CTavikDoc* GetCurrentDoc();
