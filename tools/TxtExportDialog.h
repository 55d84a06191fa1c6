#pragma once

// "Экспорт данных сессии в текстовый файл" (template 504): the open session in a preview and its table
// written to a text file, a line per sample, on a worker.

#include "tools/SessionExportDialog.h"
#include "tools/TavikPreView.h"

class CTavikDoc;

class CTxtExportDialog : public CSessionExportDialog {
public:
    // The worker asks document, when there is one, whether a file of the session was cut short.
    explicit CTxtExportDialog(CSessionData* session, const CTavikDoc* document = nullptr,
                              CWnd* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CWnd& Preview() override { return m_preview; }
    void ShowSession(CSessionData* session) override;
    void ShowRange(bool fragment) override;
    const char* ProposedExtension() const override { return "txt"; }
    void ChooseFile() override;
    bool StartExport(platform::WorkerThread& worker, bool fragment, const std::string& path) override;
    void SetStopFlag(int stop) override;

private:
    CSessionData* m_session;
    const CTavikDoc* m_document;
    CTavikPreView m_preview;
};
