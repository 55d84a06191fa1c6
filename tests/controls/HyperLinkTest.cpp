/*
 * Tests CKorvHyperLink with a recording URL opener installed for each test, so a click records its
 * URL instead of opening it. The fixture creates the link in a RecordingWindow, shows it and
 * clears the record, so each test sees only its own messages. Colour checks count painted pixels
 * of named system colours.
 */
#include "controls/KorvHyperLink.h"
#include "platform/ui/UrlOpener.h"
#include "tests/controls/EditEvents.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace edittest;
using testsupport::RecordingWindow;

// Must equal the id passed to Create in SetUp, since the STN_CLICKED command carries it.
constexpr UINT kLinkId = 1003;

class RecordingUrlOpener : public platform::UrlOpener {
public:
    void Open(std::string_view url) override { opened.emplace_back(url); }
    std::vector<std::string> opened;
};

class HyperLink : public testing::Test {
protected:
    void SetUp() override {
        // The opener is installed before the link exists, and TearDown removes it so no later test
        // reaches this fixture's opener.
        platform::InstallUrlOpener(&m_opener);
        ASSERT_TRUE(m_link.Create("www.example.org", WS_CHILD | WS_VISIBLE | SS_NOTIFY,
                                  CRect{10, 10, 160, 30}, &m_window, 1003));
        m_window.show();
        m_window.Clear();
    }
    void TearDown() override { platform::InstallUrlOpener(nullptr); }

    DistinctSystemColors m_colors;
    // Members are destroyed in reverse order, so the link goes before its window, and the opener
    // outlives both.
    RecordingUrlOpener m_opener;
    RecordingWindow m_window;
    CKorvHyperLink m_link;
};

TEST_F(HyperLink, WithoutUrlIgnoresClicksButTheStaticStillReportsThem) {
    Click(m_link, {5, 5});
    EXPECT_TRUE(m_opener.opened.empty());
    const auto commands = m_window.MessagesOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(kLinkId, STN_CLICKED));
}

TEST_F(HyperLink, OpensItsUrlOnceAClick) {
    m_link.SetURL("https://example.org/tavik");
    Click(m_link, {5, 5});
    ASSERT_EQ(m_opener.opened.size(), 1u);
    EXPECT_EQ(m_opener.opened[0], "https://example.org/tavik");
}

TEST_F(HyperLink, TurnsToTheHighlightTextColourUnderTheMouseAndBack) {
    QImage image = Painted(m_link);
    EXPECT_GT(CountPixels(image, kWindowText), 0);
    EXPECT_EQ(CountPixels(image, kHighlightText), 0);
    // The pixel at the top right is the face colour, so the text does not fill the control's
    // width.
    EXPECT_EQ(PixelAt(image, m_link.width() - 1, 0), kFace);

    MoveMouse(m_link, {5, 5});
    image = Painted(m_link);
    EXPECT_GT(CountPixels(image, kHighlightText), 0);
    EXPECT_EQ(CountPixels(image, kWindowText), 0);

    MouseLeaves(m_link);
    image = Painted(m_link);
    EXPECT_GT(CountPixels(image, kWindowText), 0);
    EXPECT_EQ(CountPixels(image, kHighlightText), 0);
}

TEST_F(HyperLink, DisabledTextIsGrey) {
    m_link.EnableWindow(FALSE);
    EXPECT_GT(CountPixels(Painted(m_link), kGrayText), 0);
}

} // namespace
