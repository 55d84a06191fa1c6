#pragma once

// "Свойства каналов": the display settings of the open session's channels on an analog page (template 512)
// and a digital page (template 513), multi-selection channel pages over copies of the session's channel
// tables. The pages change only the tables they are given; the caller stores them back after OK.
//
// Line width and style are the user's only while the viewer draws the channels' own line styles
// (g_bUseGraphStyle, as it stands when the page is given its table); otherwise the pages show the thin solid
// line the views draw and leave the tables' widths and styles alone.

#include "card/ui/MultiChannelPage.h"
#include "platform/ui/dialogs/PropertySheet.h"
#include "session/file/SessionFileFormat.h"

#include <string_view>

class CChannelSettingPropertySheet : public CPropertySheet {
public:
    explicit CChannelSettingPropertySheet(std::string_view caption, CWnd* parent = nullptr,
                                          UINT selectPage = 0);
};

class CChannelSettingPage1 : public CMultiChannelPage {
public:
    CChannelSettingPage1();

    // The session's analog channel count and its table, edited in place and not owned; before the page is
    // added. A count outside 1 .. 32 or no table leaves the page empty.
    void SetChannelData(int count, AnalogSettingsBlock* settings);
};

class CChannelSettingPage2 : public CMultiChannelPage {
public:
    CChannelSettingPage2();

    // The session's digital channel count and its table, edited in place and not owned; before the page is
    // added. A count outside 1 .. 64 or no table leaves the page empty.
    void SetChannelData(int count, DigitalSettingsBlock* settings);
};

// Runs "Свойства каналов" on the tables, with a page for each kind of channel the session has (count above
// 0); IDOK or IDCANCEL, -1 when neither count is. The tables are edited in place either way.
int ShowChannelSettingSheet(int analogCount, AnalogSettingsBlock& analog, int digitalCount,
                            DigitalSettingsBlock& digital, CWnd* parent);
