#pragma once

// The windows of their own that the main graph opens for the user — its context menu and the chooser of one
// channel among several under a click — run through these, so that a test can answer in their place and none
// waits in a modal loop.

#include "platform/core/Types.h"

#include <QPoint>

#include <functional>
#include <string>
#include <vector>

class CMenu;
class CWnd;

// The channels under a click, analog and digital, each with its name.
struct ChannelHits {
    std::vector<int> analog;
    std::vector<std::string> analogNames;
    std::vector<int> digital;
    std::vector<std::string> digitalNames;
};

// Shows the popup at the screen point, owned by owner, and answers the chosen command, 0 for none.
using ContextMenuRunner = std::function<UINT(CMenu& menu, QPoint screenPoint, CWnd* owner)>;
// Lets the user choose one of the hits; answers its channel number, or -1 when the user chose none.
using ChannelChooserRunner = std::function<int(const ChannelHits& hits, CWnd* parent)>;

UINT RunContextMenu(CMenu& menu, QPoint screenPoint, CWnd* owner);
int RunChannelChooser(const ChannelHits& hits, CWnd* parent);
