#pragma once

// "Свойства вычисляемого канала" (template 526): defines one calculated channel of the open session — its
// type, source channel, line, colour, name and unit here, the parameters of its type on the page of that
// type — with a preview of its curve over the graph's visible range. Every edit goes into the document's slot
// at once, so the graph and the preview follow it; the slot as it was when the sheet opened is put back
// unless the user leaves with "Добавить" / "Применить". Enter discards the edits like Escape. The preview's
// results are computed on a worker, so that the sheet answers at once however long the view; the curve and
// the line under the page that says when those results lie beyond what their codes hold show once they are
// ready.

#include "controls/KorvButton.h"
#include "controls/KorvCalcChannelTypeComboBox.h"
#include "controls/KorvColorButton.h"
#include "controls/KorvComboBox.h"
#include "controls/KorvEdit.h"
#include "controls/KorvLineStyleComboBox.h"
#include "controls/KorvLineWidthComboBox.h"
#include "controls/KorvOwnUpdate.h"
#include "platform/ui/dialogs/Dialog.h"
#include "session/calc/CalcChannelRecord.h"
#include "tools/CalcChannelView.h"
#include "tools/CalcPreviewBuild.h"

#include <array>
#include <memory>

class CCalcChannelPage;
class CTavikDoc;

class CCalcChannelSheet : public CDialog {
public:
    // The page of every type code 0 .. 12, then the page of an unknown type.
    static constexpr int kPageCount = 14;

    // The slot (0 .. 99) of the document to edit; add mode only names the keeping button "Добавить".
    CCalcChannelSheet(int index, CTavikDoc* document, BOOL add, CWnd* parent = nullptr);
    ~CCalcChannelSheet() override;

    // Enter and Escape put the saved slot back.
    void OnOK() override;
    void OnCancel() override;

    // The worker that builds the preview's cache; tests hold it at its gate and wait for its result.
    CalcPreviewBuild& PreviewBuild() { return m_previewBuild; }

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnComboSelChange(WPARAM id, LPARAM lParam);
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    LRESULT OnEditChange(WPARAM id, LPARAM lParam);
    LRESULT OnUpdateCalcChannelData(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateCalcChannelView(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreviewBuilt(WPARAM generation, LPARAM lParam);

    bool ControlsExist() const;
    bool CanAct() const;
    void FillTypes();
    void FillSources();
    void FillLineStyle();
    void CreatePages();
    // The page of the slot's type shown over the frame, the others hidden.
    void ShowTypePage();
    // Types whose pages choose their own voltage and current channels leave the source combo disabled.
    void EnableSourceForType();
    void OnTypeChanged();
    void OnSourceChanged();
    // Says whether the results of the preview's cache lie beyond their codes.
    void ShowClipping();
    void RepaintPreview();
    // The preview's cache of the slot as it now stands, built on a worker in place of the one in progress.
    void StartPreviewBuild();
    // Frees the preview's cache, lets go of the slot, and ends with result.
    void End(int result);

    int m_channelIndex;
    CTavikDoc* m_document;
    BOOL m_add;
    CalcChannelRecord m_savedRecord{};
    bool m_recordSaved = false;
    KorvOwnUpdate m_textUpdate;

    CCalcChannelView m_preview;
    CKorvCalcChannelTypeComboBox m_typeCombo;
    CKorvComboBox m_sourceCombo;
    CKorvLineWidthComboBox m_lineWidthCombo;
    CKorvLineStyleComboBox m_lineStyleCombo;
    CKorvColorButton m_colorButton;
    CKorvEdit m_nameEdit;
    CKorvEdit m_unitEdit;
    CKorvButton m_applyButton;
    CKorvButton m_cancelButton;
    std::array<std::unique_ptr<CCalcChannelPage>, kPageCount> m_pages;
    CalcPreviewBuild m_previewBuild;
};
