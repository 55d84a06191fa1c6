/*
 * Edits copies of the current document's analog and digital channel tables in the channel sheet,
 * and writes them back only when the user leaves with OK.
 */
#include "shell/ChannelPropertiesCommand.h"

#include "card/ui/ChannelSettingPropertySheet.h"
#include "platform/core/ShellServices.h"
#include "session/document/TavikDoc.h"
#include "shell/ShellFunctions.h"

#include <memory>

bool CanEditChannelProperties(const CTavikDoc* document) {
    return document && document->HasSession();
}

bool EditChannelProperties(CWnd* parent) {
    if (!CanEditChannelProperties(GetCurrentDoc()))
        return false;
    // Zeroed, so that the bytes the document does not fill stay defined.
    auto analog = std::make_unique<AnalogSettingsBlock>();
    auto digital = std::make_unique<DigitalSettingsBlock>();
    // A failed read of either table ends the command before the sheet is shown.
    if (!DocGetAnalogSettings(analog.get()) || !DocGetDigitalSettings(digital.get()))
        return false;
    if (ShowChannelSettingSheet(DocGetAnalogChannelCount(), *analog, DocGetDigitalChannelCount(), *digital,
                                parent) != IDOK)
        return false;
    // Both tables are stored before the announcement and the redraw, so every window sees the new
    // settings.
    DocSetAnalogSettings(analog.get());
    DocSetDigitalSettings(digital.get());
    DocNotifySessionAttached();
    RedrawViews();
    return true;
}
