/*
 * Finds texts that a window's controls cut, and push buttons that were widened. CutTexts walks
 * every descendant widget and hands combo boxes, list boxes and list controls to a Checker. The
 * Checker measures each item with the control's font, plus kTextRoom, against the room the control
 * gives, and records any shortfall in the shared vector. StretchedButtons compares each push
 * button's actual width with its dialog template rectangle, converted at the application font's
 * base units. LongestName builds names at the program's maximum length.
 */
#include "tests/support/CutTexts.h"

#include "controls/KorvACVListCtrl.h"
#include "controls/KorvBCVListCtrl.h"
#include "controls/KorvCLListBox.h"
#include "controls/KorvChannelComboBox.h"
#include "controls/KorvChannelFlatComboBox.h"
#include "controls/KorvChannelListBox.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/ListCtrl.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "tests/support/DialogItems.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace testsupport {

namespace {

// The least room a text needs around it to be read whole: a pixel or two on either side.
constexpr int kTextRoom = 4;

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The text a row of a channel chooser shows: its item data points to it.
QString TextOfData(UINT_PTR data) {
    // The item data holds the address of a UTF-8 string; a zero value yields an empty text.
    const auto* text = reinterpret_cast<const char*>(data);
    return text ? QString::fromUtf8(text) : QString();
}

std::string Named(const char* kind, const CWnd& control) {
    // For example, "combo box 1001".
    return std::string(kind) + " " + std::to_string(control.GetDlgCtrlID());
}

class Checker {
public:
    explicit Checker(std::vector<CutText>& cuts) : m_cuts(cuts) {}

    // The text needs needed pixels of a control that shows room of them.
    void Need(const std::string& control, const QString& text, int needed, int room) {
        // For example, needed 120 against room 100 records a cut lacking 20 pixels; equal values
        // pass.
        if (needed > room)
            m_cuts.push_back({control, text.toStdString(), needed - room});
    }

    void Check(const CComboBox& box) {
        QStyleOptionComboBox option;
        option.initFrom(&box);
        option.editable = box.isEditable();
        option.frame = box.hasFrame();
        // The room is the style's edit-field rectangle, which leaves out the arrow button and the
        // frame.
        const int face =
            box.style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box)
                .width();
        // Channel choosers draw their rows from the item data, not from the stored item string.
        const bool owner = dynamic_cast<const CKorvChannelComboBox*>(&box) ||
                           dynamic_cast<const CKorvChannelFlatComboBox*>(&box);
        for (int item = 0; item < box.GetCount(); ++item) {
            const QString text = owner ? TextOfData(box.GetItemData(item)) : FromUtf8(box.GetLBText(item));
            Need(Named("combo box", box), text, box.fontMetrics().horizontalAdvance(text) + kTextRoom, face);
        }
    }

    void Check(const CListBox& list) {
        const auto* coloured = dynamic_cast<const CKorvCLListBox*>(&list);
        const bool channels = dynamic_cast<const CKorvChannelListBox*>(&list) != nullptr;
        // Every row is measured against the same reach: the view's width plus however far it
        // scrolls.
        const int reach = Reach(list, list.viewport()->width());
        for (int row = 0; row < list.GetCount(); ++row) {
            QString text;
            int mark = 0;
            if (coloured) {
                text = FromUtf8(coloured->GetItemText(row));
                // The entry's colour mark takes a square as high as the row before the text.
                mark = list.GetItemHeight(row);
            } else if (channels) {
                text = TextOfData(list.GetItemData(row));
            } else {
                std::string plain;
                list.GetText(row, plain);
                text = FromUtf8(plain);
            }
            Need(Named("list box", list), text, mark + list.fontMetrics().horizontalAdvance(text) + kTextRoom,
                 reach);
        }
    }

    void Check(const CListCtrl& list) {
        const QHeaderView& header = *list.header();
        const bool valueList =
            dynamic_cast<const CKorvACVListCtrl*>(&list) || dynamic_cast<const CKorvBCVListCtrl*>(&list);
        const std::string name = Named("list control", list);
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            const int width = header.sectionSize(column);
            const QString heading = list.headerItem()->text(column);
            // The header's own size hint for the section stands for the width the heading needs.
            Need(name + " heading", heading, header.sectionSizeHint(column), width);
            for (int row = 0; row < list.GetItemCount(); ++row) {
                const QString text = FromUtf8(list.GetItemText(row, column));
                // A value list's label follows the row's colour mark, a square as high as the row.
                const int mark = valueList && column == 0 ? list.sizeHintForRow(row) : 0;
                Need(name + " column " + std::to_string(column), text,
                     mark + list.fontMetrics().horizontalAdvance(text) + kTextRoom, width);
            }
        }
        // The columns together, the header's total length, must be reachable by scrolling; there
        // is no text, so only the width is reported.
        Need(name + " columns", QString(), header.length(), Reach(list, list.viewport()->width()));
    }

private:
    // How far across a scrolling view's contents the user can see: its width, or the whole scroll range.
    static int Reach(const QAbstractScrollArea& view, int visible) {
        // With the scroll bar forced off, only the visible width counts. Otherwise the scroll
        // range is added: for example, 200 visible plus a maximum of 150 gives 350.
        if (view.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            return visible;
        return visible + view.horizontalScrollBar()->maximum();
    }

    std::vector<CutText>& m_cuts;
};

} // namespace

std::string LongestName(const char* pattern, int number) {
    constexpr int kLongestName = 48;
    // For example, ("Session %1", 7) gives "Session 7". Anything past 48 characters is dropped.
    return QString::fromUtf8(pattern).arg(number).left(kLongestName).toStdString();
}

std::vector<CutText> CutTexts(const QWidget& window) {
    std::vector<CutText> cuts;
    Checker checker(cuts);
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // The casts are tried in order, and each widget is checked as at most one kind of control.
        if (const auto* box = dynamic_cast<const CComboBox*>(widget))
            checker.Check(*box);
        else if (const auto* list = dynamic_cast<const CListBox*>(widget))
            checker.Check(*list);
        else if (const auto* view = dynamic_cast<const CListCtrl*>(widget))
            checker.Check(*view);
    }
    return cuts;
}

std::vector<std::string> StretchedButtons(const QWidget& window) {
    const DialogBaseUnits units = DialogBaseUnits::OfApplicationFont();
    std::vector<std::string> stretched;
    for (const CDialog* dialog : DialogsIn(window)) {
        // Dialogs with no template to compare against are skipped.
        const DialogTemplate* dialogTemplate = FindDialogTemplate(dialog->GetTemplateId());
        if (!dialogTemplate)
            continue;
        for (const DialogItemTemplate& item : dialogTemplate->items) {
            // The mask isolates the button type, so check boxes, radio buttons and other button
            // styles are skipped.
            const DWORD kind = item.style & BS_TYPEMASK;
            if (item.kind != DialogItemKind::Button || (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON))
                continue;
            const CWnd* button = dialog->GetDlgItem(item.id);
            const int width = button ? button->Widget()->width() : 0;
            // A button missing from the dialog is skipped. Otherwise any difference in width,
            // narrower or wider, is reported.
            if (button && width != units.ToPixels(item.rect).Width())
                stretched.push_back(std::to_string(item.id) + ": " + std::to_string(width));
        }
    }
    return stretched;
}

} // namespace testsupport
