/*
 * Lists modules by name behind an empty row 0 and maps the selected row back to the module's
 * coefficient through the kept array, so row i + 1 stands for module i.
 */
#include "controls/KorvModuleComboBox.h"

void CKorvModuleComboBox::SetModules(const ModuleRecord* modules, int count) {
    ResetContent();
    AddString("");
    m_modules = modules;
    // A null array lists no modules, whatever count says.
    m_moduleCount = modules ? count : 0;
    for (int i = 0; i < m_moduleCount; ++i)
        AddString(m_modules[i].ModuleName);
    SetCurSel(0);
}

BOOL CKorvModuleComboBox::SelectModule(double coefficient) {
    for (int i = 0; i < m_moduleCount; ++i)
        if (m_modules[i].KModule == coefficient) {
            SetCurSel(i + 1);
            return TRUE;
        }
    SetCurSel(0);
    return FALSE;
}

double CKorvModuleComboBox::GetSelectedModule() const {
    const int selected = GetCurSel();
    // Guards against row 0, no selection and rows beyond the kept count.
    if (!m_modules || selected <= 0 || selected > m_moduleCount)
        return 0.0;
    return m_modules[selected - 1].KModule;
}

const MessageMap* CKorvModuleComboBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvComboBox::ThisMessageMap, {}};
    return &kMap;
}
