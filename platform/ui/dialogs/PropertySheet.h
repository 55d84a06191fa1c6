#pragma once

// A property sheet: a modal window with a tab per page and the buttons "OK", "Отмена" and "Применить". A
// page is built the first time it is shown (its OnInitDialog runs then); leaving a page asks its
// OnKillActive, which may keep it. OK and Apply ask the shown page's OnKillActive and then have every built
// page apply its values (OnApply); OK then ends the sheet with IDOK. "Отмена", Escape and the close button
// tell every built page (OnCancel) and end it with IDCANCEL. Apply is enabled while a page is marked
// modified.
//
// Pages are the caller's objects: they may be destroyed before or after the sheet.

#include "platform/ui/Wnd.h"

#include <QDialog>
#include <QPointer>

#include <string>
#include <string_view>
#include <vector>

class CPropertyPage;
class QPushButton;
class QStackedWidget;
class QTabBar;

class CPropertySheet : public QDialog, public CWnd {
public:
    // selectPage is the page shown first.
    explicit CPropertySheet(std::string_view caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    // Adds the page after the others; before DoModal.
    void AddPage(CPropertyPage* page);

    // Runs the sheet modally; answers IDOK or IDCANCEL, -1 when it has no pages. A second run shows the
    // built pages as they were left.
    virtual int DoModal();

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    // Null for an index out of range.
    CPropertyPage* GetPage(int index) const;
    // The page shown; null before the sheet runs.
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    // Shows the page, as a click on its tab does; FALSE when the shown page keeps itself or the index is out
    // of range. Before the run, chooses the page shown first.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);

protected:
    // Escape and the window's close button.
    void reject() override;

private:
    friend class CPropertyPage;

    void BuildWindow();
    // Leaves the shown page (when it agrees) and shows the page with that index, building it first.
    bool Activate(int index);
    void OnTabChanged(int index);
    void OnOKButton();
    void OnApplyButton();
    // Every built page applies its values; false (with that page shown) when one refuses.
    bool ApplyAll();
    void UpdateApplyButton();
    void ForgetPage(CPropertyPage& page);

    std::string m_caption;
    CWnd* m_parent;
    int m_startPage;
    std::vector<CPropertyPage*> m_pages;
    // The pages' widgets, which sit in this window once built and must leave it when it goes first.
    std::vector<QPointer<QWidget>> m_pageWidgets;
    std::vector<QWidget*> m_pageAreas;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    int m_active = -1;
    // Set while the tab bar is turned back to the page that kept itself.
    bool m_revertingTab = false;
};
