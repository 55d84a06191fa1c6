#pragma once

// How every window of the viewer finds the graph views and repaints them, and reaches the document's channel
// tables and announcements without holding the document.

#include "session/document/TavikDoc.h"
#include "session/file/SessionFileFormat.h"

class CTavikView1;
class CTavikView2;

// The document's first view of that kind, in the order the views were made; null without a document or such
// a view.
CTavikView1* FindView1();
CTavikView2* FindView2();

// Repaints the main graph, then the overview strip, at once; a missing view is skipped.
void RedrawViews();

// The document's operations of the same names on GetCurrentDoc(); 0 without a document or for a null
// pointer.
std::int32_t DocGetAnalogChannelCount();
std::int32_t DocGetDigitalChannelCount();
BOOL DocGetAnalogSettings(AnalogSettingsBlock* settings);
BOOL DocSetAnalogSettings(const AnalogSettingsBlock* settings);
BOOL DocGetDigitalSettings(DigitalSettingsBlock* settings);
BOOL DocSetDigitalSettings(const DigitalSettingsBlock* settings);
void DocNotifySessionAttached();
void DocNotifyChannelsChanged();
