/*
 * Runs caller-owned pages in a tab bar over a stack of page areas. The window is built on the
 * first DoModal, sized to the largest page template. Each page is created inside its area the
 * first time Activate shows it. Every change of page, whether from a click or from code, goes
 * through Activate, where the shown page's OnKillActive can veto it. OK and Apply go through
 * ApplyAll. m_pages, the tabs and m_pageAreas share indices, so a page that is destroyed leaves a
 * null slot instead of being erased.
 */
#include "platform/ui/dialogs/PropertySheet.h"

#include "platform/core/ShellServices.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "platform/ui/dialogs/PropertyPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The size of the page's template at the application's font; empty when the template does not exist.
QSize TemplateSize(const CPropertyPage& page) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(page.GetTemplateId());
    if (!dialogTemplate)
        return {};
    // At base units 7×16, a template of 200×150 dialog units gives 350×300 px.
    const CRect rect = DialogBaseUnits::OfApplicationFont().ToPixels(dialogTemplate->rect);
    return {rect.Width(), rect.Height()};
}

} // namespace

CPropertySheet::CPropertySheet(std::string_view caption, CWnd* parent, UINT selectPage)
    : QDialog(nullptr), CWnd(this, /*attached=*/false), m_caption(caption), m_parent(parent),
      m_startPage(static_cast<int>(selectPage)) {}

CPropertySheet::~CPropertySheet() {
    // Live pages forget this sheet, so their destructors do not call ForgetPage on a destroyed
    // sheet.
    for (CPropertyPage* page : m_pages)
        if (page)
            page->m_sheet = nullptr;
    // Built page widgets are children of this window, and Qt deletes children with their parent,
    // so they are unparented first; the QPointer is null for a page that is already destroyed.
    for (const QPointer<QWidget>& widget : m_pageWidgets)
        if (widget)
            widget->setParent(nullptr);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page)
        return;
    page->m_sheet = this;
    m_pages.push_back(page);
    m_pageWidgets.emplace_back(page);
}

void CPropertySheet::ForgetPage(CPropertyPage& page) {
    const auto found = std::find(m_pages.begin(), m_pages.end(), &page);
    if (found != m_pages.end())
        *found = nullptr;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return GetPage(m_active);
}

int CPropertySheet::DoModal() {
    // A sheet without pages never builds a window.
    if (m_pages.empty())
        return -1;
    if (!HasWindow())
        BuildWindow();
    // m_active stays -1 until an activation succeeds, so this runs only on the first run. The
    // start page is clamped: 5 with three pages shows page 2. A page that cannot be built ends the
    // run with -1.
    if (m_active < 0 && !Activate(std::clamp(m_startPage, 0, GetPageCount() - 1)))
        return -1;
    UpdateApplyButton();
    return exec();
}

void CPropertySheet::BuildWindow() {
    QWidget* parentWidget = m_parent && m_parent->HasWindow() ? m_parent->Widget() : nullptr;
    setParent(parentWidget, Qt::Dialog);
    setWindowTitle(ToQString(m_caption));

    m_tabs = new QTabBar(this);
    m_tabs->setDrawBase(false);
    m_stack = new QStackedWidget(this);
    m_stack->setFrameShape(QFrame::StyledPanel);
    QSize pageArea;
    for (const CPropertyPage* page : m_pages) {
        m_tabs->addTab(ToQString(page ? page->GetCaption() : std::string()));
        auto* area = new QWidget(m_stack);
        m_stack->addWidget(area);
        m_pageAreas.push_back(area);
        // A null slot gets an empty tab and area, so tab and page indices still match.
        if (page)
            pageArea = pageArea.expandedTo(TemplateSize(*page));
    }
    // The stack is as large as the largest template in each direction: templates of 350×300 and
    // 400×240 give 400×300 plus the frame on both sides.
    m_stack->setFixedSize(pageArea + QSize(2 * m_stack->frameWidth(), 2 * m_stack->frameWidth()));
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { OnTabChanged(index); });

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_cancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    m_applyButton = new QPushButton(QStringLiteral("Применить"), this);
    // The default button takes Enter, including Enter passed up from a page.
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] { OnOKButton(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_applyButton, &QPushButton::clicked, this, [this] { OnApplyButton(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_applyButton);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack);
    // Puts as much space between the pages and the buttons as the layout's top margin.
    layout->addSpacing(layout->contentsMargins().top());
    layout->addLayout(buttons);
    // The window follows its layout's size hint, so widening the stack in Activate widens the
    // sheet.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Attach();
}

bool CPropertySheet::Activate(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page)
        return false;
    // Returning early keeps a repeated request from asking the shown page to leave.
    if (index == m_active)
        return true;
    // A page that was never built has no values to check, so it is not asked.
    if (CPropertyPage* shown = GetActivePage(); shown && shown->HasWindow() && !shown->OnKillActive())
        return false;
    QWidget* area = m_pageAreas[static_cast<std::size_t>(index)];
    if (!page->HasWindow() && !page->CreateInside(*area))
        return false;
    // A page that grew to its controls' contents widens the page area, and so the sheet.
    const int pageWidth = page->Widget()->width() + 2 * m_stack->frameWidth();
    if (pageWidth > m_stack->width())
        m_stack->setFixedWidth(pageWidth);
    m_active = index;
    m_stack->setCurrentIndex(index);
    // The guard makes OnTabChanged ignore the currentChanged signal that this call raises.
    m_revertingTab = true;
    m_tabs->setCurrentIndex(index);
    m_revertingTab = false;
    page->OnSetActive();
    return true;
}

void CPropertySheet::OnTabChanged(int index) {
    // The tab bar has already moved when this runs. If the shown page refuses, the tab bar is
    // turned back: with page 0 shown, a click on tab 2 that page 0 refuses shows tab 0 again.
    if (m_revertingTab || Activate(index))
        return;
    m_revertingTab = true;
    m_tabs->setCurrentIndex(m_active);
    m_revertingTab = false;
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (!GetPage(index))
        return FALSE;
    if (!HasWindow()) {
        // Before the window exists, only the start page is recorded; DoModal shows it.
        m_startPage = index;
        return TRUE;
    }
    return Activate(index) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    // The null check keeps a null argument from matching the null slot of a destroyed page.
    return page && found != m_pages.end() ? SetActivePage(static_cast<int>(found - m_pages.begin())) : FALSE;
}

bool CPropertySheet::ApplyAll() {
    // The shown page saves its controls first, so its values are current before anything is
    // applied.
    if (CPropertyPage* shown = GetActivePage(); shown && !shown->OnKillActive())
        return false;
    for (int index = 0; index < GetPageCount(); ++index) {
        CPropertyPage* page = GetPage(index);
        if (!page || !page->HasWindow())
            continue;
        // Pages are applied in order. The first refusal shows that page and stops, so later pages
        // are not applied and every modified flag stays set.
        if (!page->OnApply()) {
            Activate(index);
            return false;
        }
    }
    // Modified flags are cleared only after every built page has applied its values.
    for (CPropertyPage* page : m_pages)
        if (page)
            page->m_modified = false;
    UpdateApplyButton();
    return true;
}

void CPropertySheet::OnOKButton() {
    if (ApplyAll())
        done(IDOK);
}

void CPropertySheet::OnApplyButton() {
    ApplyAll();
}

void CPropertySheet::reject() {
    // Only built pages hear of Cancel, as they are the only ones that ran OnInitDialog.
    for (CPropertyPage* page : m_pages)
        if (page && page->HasWindow())
            page->OnCancel();
    done(IDCANCEL);
}

void CPropertySheet::UpdateApplyButton() {
    // SetModified may run before the window, and so the button, exists.
    if (!m_applyButton)
        return;
    m_applyButton->setEnabled(std::any_of(m_pages.begin(), m_pages.end(), [](const CPropertyPage* page) {
        return page && page->IsModified();
    }));
}
