/*
 * Lets windows reach the current document and its views through GetCurrentDoc on each call rather
 * than holding pointers. The view finders walk the document's views and cast each one; the Doc
 * wrappers forward a call to the document, or fall back to 0 or FALSE when none is open.
 */
#include "shell/ShellFunctions.h"

#include "shell/TavikView1.h"
#include "shell/TavikView2.h"

namespace {

template <typename View>
View* FindView() {
    const CTavikDoc* document = GetCurrentDoc();
    if (!document)
        return nullptr;
    // dynamic_cast gives null for a view of another kind, so the first view of the asked type in
    // list order is returned.
    for (CMessageTarget* view : document->GetViews())
        if (auto* found = dynamic_cast<View*>(view))
            return found;
    return nullptr;
}

// repaint paints at once instead of queuing an update, so the views are drawn before RedrawViews
// returns.
void RepaintNow(QWidget* view) {
    if (view)
        view->repaint();
}

} // namespace

CTavikView1* FindView1() {
    return FindView<CTavikView1>();
}

CTavikView2* FindView2() {
    return FindView<CTavikView2>();
}

void RedrawViews() {
    RepaintNow(FindView1());
    RepaintNow(FindView2());
}

std::int32_t DocGetAnalogChannelCount() {
    const CTavikDoc* document = GetCurrentDoc();
    return document ? document->GetAnalogChannelCount() : 0;
}

std::int32_t DocGetDigitalChannelCount() {
    const CTavikDoc* document = GetCurrentDoc();
    return document ? document->GetDigitalChannelCount() : 0;
}

BOOL DocGetAnalogSettings(AnalogSettingsBlock* settings) {
    const CTavikDoc* document = GetCurrentDoc();
    return document ? document->GetAnalogSettings(settings) : FALSE;
}

BOOL DocSetAnalogSettings(const AnalogSettingsBlock* settings) {
    CTavikDoc* document = GetCurrentDoc();
    return document ? document->SetAnalogSettings(settings) : FALSE;
}

BOOL DocGetDigitalSettings(DigitalSettingsBlock* settings) {
    const CTavikDoc* document = GetCurrentDoc();
    return document ? document->GetDigitalSettings(settings) : FALSE;
}

BOOL DocSetDigitalSettings(const DigitalSettingsBlock* settings) {
    CTavikDoc* document = GetCurrentDoc();
    return document ? document->SetDigitalSettings(settings) : FALSE;
}

void DocNotifySessionAttached() {
    if (CTavikDoc* document = GetCurrentDoc())
        document->NotifySessionAttached();
}

void DocNotifyChannelsChanged() {
    if (CTavikDoc* document = GetCurrentDoc())
        document->NotifyChannelsChanged();
}
