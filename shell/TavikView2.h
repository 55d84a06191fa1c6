#pragma once

// The lower pane of the main window, where the overview strip of the whole session goes; for now it shows
// the graph's background.

#include "platform/ui/View.h"

class CTavikDoc;

class CTavikView2 : public CView {
public:
    CTavikView2(CTavikDoc* document, QWidget* parent);

    void OnDraw(CDC* dc) override;
};
