#pragma once

// A combo box to choose a removable drive: an empty item, then the root of each removable volume the
// system's volume service lists, in its order, written as the mount point followed by "/" so that a file
// name appended to it names a file on the volume.

#include "controls/KorvComboBox.h"

#include <string>
#include <string_view>

class CKorvRDriveComboBox : public CKorvComboBox {
public:
    CKorvRDriveComboBox() = default;
    ~CKorvRDriveComboBox() override = default;

    // Clears the list and lists the empty item and the roots; selects the empty item.
    void InitItems();
    // Selects the first item that begins with text, ignoring case; FALSE, the selection unchanged, when none
    // does. An empty text selects the empty item.
    BOOL SelectDrive(std::string_view text);
    // The selected root; empty when nothing is selected.
    std::string GetDrive() const;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
};
