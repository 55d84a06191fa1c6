#pragma once

// "Свойства профиля": one channel profile edited in place on three pages — the analog channels, the digital
// channels, and the values common to all channels. The record changes while the sheet runs; OK and Cancel
// only tell the caller whether to keep it.

#include "card/ProfileRecords.h"
#include "platform/ui/dialogs/PropertySheet.h"

#include <string_view>
#include <vector>

class CProfilePropertySheet : public CPropertySheet {
public:
    explicit CProfilePropertySheet(std::string_view caption, CWnd* parent = nullptr, UINT selectPage = 0);
};

// Builds "Свойства профиля" with its three pages on record (edited in place) and runs it modally; IDOK or
// IDCANCEL. modules fills the analog page's module choice; both must outlive the call.
int ShowProfilePropertySheet(ProfileRecord& record, std::vector<ModuleRecord>& modules, CWnd* parent);
