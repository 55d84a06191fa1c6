#include "platform/ui/DesktopFrames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// What the window manager puts around a window that may be resized: a title bar, borders and a grip below.
const QMargins kResizableFrame(1, 20, 1, 5);

// The toolkit's pixel scaled to the screen's, rounded as the toolkit rounds a place or a size.
int OnScreen(int toolkitPixels, qreal scale) {
    return static_cast<int>(std::lround(toolkitPixels * scale));
}

TEST(DesktopFrames, AFrameIsTheToolkitsRoundingOfItsScreenPixelsOrRoundedOut) {
    struct Case {
        qreal scale;
        QMargins rounded;
        QMargins enclosing;
    };
    const Case cases[] = {
        {1.0, {1, 20, 1, 5}, {1, 20, 1, 5}},
        {2.0, {1, 10, 1, 3}, {1, 10, 1, 3}},
        {1.5, {1, 13, 1, 3}, {2, 14, 2, 4}},
        {1.25, {1, 16, 1, 4}, {2, 17, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(FrameInToolkitPixels(kResizableFrame, c.scale), c.rounded);
        EXPECT_EQ(FrameEnclosingInToolkitPixels(kResizableFrame, c.scale), c.enclosing);
    }
}

// Two windows one under the other, the lower one's frame starting where the upper one's ends as the toolkit
// counts them: on the screen, where the toolkit rounds each window's place and size, the frames never cover
// one another, wherever the windows are and however high the upper one is. The same holds side by side.
TEST(DesktopFrames, WindowsPlacedEdgeToEdgeByEnclosingFramesNeverCoverOneAnotherOnTheScreen) {
    for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        SCOPED_TRACE(scale);
        const QMargins frame = FrameEnclosingInToolkitPixels(kResizableFrame, scale);
        for (int top = 0; top < 40; ++top)
            for (int height = 150; height < 190; ++height) {
                const int upperEnd =
                    OnScreen(top, scale) + OnScreen(height, scale) + kResizableFrame.bottom();
                const int lowerTop = top + height + frame.bottom() + frame.top();
                ASSERT_GE(OnScreen(lowerTop, scale) - kResizableFrame.top(), upperEnd)
                    << "a window " << height << " high at " << top;
                const int leftEnd = OnScreen(top, scale) + OnScreen(height, scale) + kResizableFrame.right();
                const int rightLeft = top + height + frame.right() + frame.left();
                ASSERT_GE(OnScreen(rightLeft, scale) - kResizableFrame.left(), leftEnd)
                    << "a window " << height << " wide at " << top;
            }
    }
}

} // namespace
