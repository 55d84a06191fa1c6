/*
 * Builds the conversion dialog from its registered template and checks that every listed control
 * exists with the expected class and style. RegisterProgramTemplates runs before Create, so the
 * template id has something to build from. Each control is checked by id, then by a dynamic_cast
 * predicate, then by its style bits under a mask, so bits outside the mask may hold anything. The
 * window title and two button captions are checked last.
 */
#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/ListCtrl.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "platform/ui/dialogs/Dialog.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// isKind and mask hold the checks, and style is the value the masked bits must equal. A zero style
// under a non-zero mask therefore demands that those bits be clear.
struct ExpectedControl {
    int id;
    std::function<bool(CWnd*)> isKind;
    DWORD mask; // the style bits looked at
    DWORD style;
};

// Because dynamic_cast is used, a control of a class derived from Control also passes.
template <class Control>
std::function<bool(CWnd*)> Is() {
    return [](CWnd* window) { return dynamic_cast<Control*>(window) != nullptr; };
}

TEST(ConvertFileTemplate, BuildsEveryControlOfTheConversionDialog) {
    RegisterProgramTemplates();
    CDialog dialog(IDD_CONVERT_FILE_DIALOG);
    ASSERT_TRUE(dialog.Create(IDD_CONVERT_FILE_DIALOG));
    EXPECT_EQ(dialog.GetWindowText(), "Преобразование файла данных");

    // The output name field must not be read-only, while the status field must be. The session
    // list must allow multiple selection but not extended selection. The progress bars have a zero
    // mask, so only their presence and class are checked.
    const ExpectedControl controls[] = {
        {IDC_CONVERT_OPEN_FILE, Is<CButton>(), BS_TYPEMASK, BS_PUSHBUTTON},
        {IDC_CONVERT_START, Is<CButton>(), BS_TYPEMASK, BS_PUSHBUTTON},
        {IDC_CONVERT_PROFILES, Is<CButton>(), BS_TYPEMASK, BS_PUSHBUTTON},
        {IDC_CONVERT_BROWSE_OUTPUT, Is<CButton>(), BS_TYPEMASK, BS_PUSHBUTTON},
        {IDC_CONVERT_OUTPUT_FOLDER, Is<CButton>(), BS_TYPEMASK, BS_PUSHBUTTON},
        {IDC_CONVERT_CLOSE, Is<CButton>(), BS_TYPEMASK, BS_PUSHBUTTON},
        {IDC_CONVERT_TO_TEXT, Is<CButton>(), BS_TYPEMASK, BS_AUTOCHECKBOX},
        {IDC_CONVERT_OPEN_LAST, Is<CButton>(), BS_TYPEMASK, BS_AUTOCHECKBOX},
        {IDC_CONVERT_PROFILE, Is<CComboBox>(), CBS_DROPDOWNLIST, CBS_DROPDOWNLIST},
        {IDC_CONVERT_OUTPUT_NAME, Is<CEdit>(), ES_READONLY, 0},
        {IDC_CONVERT_STATUS, Is<CEdit>(), ES_READONLY, ES_READONLY},
        {IDC_CONVERT_SESSIONS, Is<CListBox>(), LBS_MULTIPLESEL | LBS_EXTENDEDSEL, LBS_MULTIPLESEL},
        {IDC_CONVERT_DESCRIPTION, Is<CListCtrl>(), LVS_REPORT, LVS_REPORT},
        {IDC_CONVERT_SESSION_PROGRESS, Is<CProgressCtrl>(), 0, 0},
        {IDC_CONVERT_TOTAL_PROGRESS, Is<CProgressCtrl>(), 0, 0},
    };
    for (const ExpectedControl& expected : controls) {
        CWnd* control = dialog.GetDlgItem(expected.id);
        // A missing control stops the test here, since the next lines dereference it.
        ASSERT_NE(control, nullptr) << expected.id;
        EXPECT_TRUE(expected.isKind(control)) << expected.id;
        EXPECT_EQ(control->GetStyle() & expected.mask, expected.style) << expected.id;
    }
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONVERT_START), "Преобразовать");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_CONVERT_CLOSE), "Закрыть");
}

} // namespace
