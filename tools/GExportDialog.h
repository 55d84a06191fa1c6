#pragma once

// "Экспорт данных сессии в графический файл" (template 505): the open session as a 1024 x 768 picture, shown
// by its view as the preview and saved as a BMP or JPEG file on a worker. The worker gets a copy of the
// picture the view last painted, so the view may paint again while a save runs.

#include "tools/GExportView.h"
#include "tools/SessionExportDialog.h"

#include <string>

class CTavikDoc;

class CGExportDialog : public CSessionExportDialog {
public:
    // The worker asks document, when there is one, whether a file of the session was cut short.
    explicit CGExportDialog(CSessionData* session, const CTavikDoc* document = nullptr,
                            CWnd* parent = nullptr);

    // What "..." offers for the file text: the default extension (empty for none) and the name proposed. A
    // file name with an extension gives that extension and the text without it (".jpeg" as well as ".jpg").
    // Otherwise a text of four characters or more is taken as a name with a three-letter extension after a
    // dot; a shorter one is proposed whole, with no default extension.
    struct FileChoice {
        std::string defaultExtension;
        std::string fileName;
    };
    static FileChoice FileChoiceOf(const std::string& text);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CWnd& Preview() override { return m_view; }
    void ShowSession(CSessionData* session) override;
    void ShowRange(bool fragment) override;
    const char* ProposedExtension() const override { return "bmp"; }
    void ChooseFile() override;
    bool StartExport(platform::WorkerThread& worker, bool fragment, const std::string& path) override;
    void SetStopFlag(int stop) override;

private:
    const CTavikDoc* m_document;
    CGExportView m_view;
};
