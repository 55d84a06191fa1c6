/*
 * Each setter stores what the handler passed, so an empty optional means the handler never made
 * that call.
 */
#include "tests/support/RecordingCmdUI.h"

namespace testsupport {

void RecordingCmdUI::Enable(BOOL on) {
    m_enabled = on != FALSE;
}

void RecordingCmdUI::SetCheck(int check) {
    m_check = check;
}

void RecordingCmdUI::SetText(std::string_view text) {
    m_text = std::string(text);
}

} // namespace testsupport
