// The about box: its texts, the program's icon, and the link that opens the maker's web address.

#include "tools/AboutDialog.h"
#include "tools/ProgramWebAddress.h"

#include "controls/KorvHyperLink.h"
#include "platform/core/IconResources.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/controls/Static.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "resources/images/ProgramImages.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <string>
#include <vector>

namespace {

using testsupport::Item;

// Installs itself as the URL opener for its lifetime and records each URL it is asked for instead
// of opening it.
class RecordingOpener : public platform::UrlOpener {
public:
    RecordingOpener() { platform::InstallUrlOpener(this); }
    // Uninstalling on destruction leaves no pointer to this destroyed object installed.
    ~RecordingOpener() override { platform::InstallUrlOpener(nullptr); }
    void Open(std::string_view url) override { opened.emplace_back(url); }
    std::vector<std::string> opened;
};

class AboutDialogTest : public testing::Test {
protected:
    // The dialog templates and images are registered once for the suite, before any dialog is
    // built.
    static void SetUpTestSuite() {
        RegisterProgramTemplates();
        RegisterProgramImages();
    }
};

TEST_F(AboutDialogTest, ShowsTheProgramAndOpensTheWebAddressOnce) {
    RecordingOpener opener;
    std::vector<std::string> texts;
    HICON icon = nullptr;
    bool iconShown = false;
    std::string link;
    CAboutDialog dialog;
    testsupport::ModalUser user;
    // The step runs on the dialog once it is shown, while DoModal below waits.
    user.Then<CAboutDialog>([&](CAboutDialog& shown) {
        // Every static but the link is sorted: the icon static gives its icon and whether a pixmap
        // is actually shown, the others give their text in child order.
        for (QObject* child : shown.children())
            if (auto* label = dynamic_cast<CStatic*>(child);
                label && label->GetDlgCtrlID() != IDC_ABOUT_LINK) {
                if ((label->GetStyle() & SS_TYPEMASK) == SS_ICON) {
                    icon = label->GetIcon();
                    iconShown = !label->pixmap().isNull();
                } else {
                    texts.push_back(label->GetWindowText());
                }
            }
        auto& hyperLink = Item<CKorvHyperLink>(shown, IDC_ABOUT_LINK);
        link = hyperLink.GetWindowText();
        // A press and a release at the link's centre make one click, so the opener must record the
        // address exactly once.
        const QPoint centre(hyperLink.width() / 2, hyperLink.height() / 2);
        testsupport::SendMouse(hyperLink, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        testsupport::SendMouse(hyperLink, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
        // Closing with the close button makes DoModal return IDCANCEL.
        Item<QPushButton>(shown, IDC_ABOUT_CLOSE).click();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Программа просмотра данных системы \"ТАВИК-3\"", "Версия 3.2.1"}));
    EXPECT_EQ(icon, LoadIconResource(128));
    EXPECT_TRUE(iconShown);
    EXPECT_EQ(link, kProgramWebAddress);
    EXPECT_EQ(opener.opened, std::vector<std::string>{kProgramWebAddress});
}

} // namespace
