#pragma once

// A combo box to choose an input module by its coefficient: an empty item, then the modules' names. It reads
// the caller's array whenever it selects or reports, so the array must outlive its use.

#include "card/ProfileRecords.h"
#include "controls/KorvComboBox.h"

class CKorvModuleComboBox : public CKorvComboBox {
public:
    CKorvModuleComboBox() = default;
    ~CKorvModuleComboBox() override = default;

    // Clears the list, keeps the array and lists an empty item and the modules' names; selects the empty
    // item.
    void SetModules(const ModuleRecord* modules, int count);
    // Selects the first module whose coefficient is exactly coefficient; otherwise the empty item and FALSE.
    BOOL SelectModule(double coefficient);
    // The selected module's coefficient; 0.0 when there is none.
    double GetSelectedModule() const;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    const ModuleRecord* m_modules = nullptr;
    int m_moduleCount = 0;
};
