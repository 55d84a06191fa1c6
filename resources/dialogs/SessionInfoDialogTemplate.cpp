/*
 * Lays out one template: a report-style list view with single selection and headers that do not
 * sort, above a close button. Both end at x 257 (7 + 250 and 202 + 55), 7 units inside the width
 * of 264.
 */
#include "resources/dialogs/SessionInfoDialogTemplate.h"

#include "resources/dialogs/TemplateStyles.h"

namespace {

using enum DialogItemKind;
using namespace template_styles;

// Wide enough for the table's two columns of 200 pixels.
constexpr DialogItemTemplate kSessionInfoItems[] = {
    {IDC_SESSION_INFO_LIST,
     ListView,
     kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
         LVS_NOSORTHEADER,
     {7, 7, 250, 126},
     ""},
    {IDC_SESSION_INFO_CLOSE, Button, kPushButton, {202, 140, 55, 14}, "Закрыть"},
};

} // namespace

constexpr DialogTemplate kSessionInfoDialogTemplate{
    .id = IDD_SESSION_INFO_DIALOG,
    .caption = "Описание сессии",
    .style = kDialog,
    .rect = {0, 0, 264, 161},
    .items = kSessionInfoItems,
};
