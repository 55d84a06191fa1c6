// "Описание сессии" on the document: offered with a session, and handing the description the record in its
// newest form, with the sample count the file holds and the end time computed from it.

#include "session/document/DocumentDialogs.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/file/SessionFileFormat.h"

#include "tests/support/EventLog.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingDescription : public DocumentDialogs {
public:
    RecordingDescription() { InstallDocumentDialogs(this); }
    ~RecordingDescription() override { InstallDocumentDialogs(nullptr); }

    bool ChooseSessionToOpen(const std::string&, std::string*) override { return false; }
    void ShowSessionInfo(const SessionRecord& record) override { shown.push_back(record); }

    std::vector<SessionRecord> shown;
};

TEST(SessionInfoCommand, HandsTheDescriptionTheRecordOfTheFileInItsNewestForm) {
    testsupport::TempDir dir;
    testsupport::EventLog log;
    RecordingDescription description;
    CTavikDoc doc;
    EXPECT_FALSE(IsCommandEnabled(doc, ID_SESSION_INFO));
    doc.SendMessage(WM_COMMAND, ID_SESSION_INFO);
    EXPECT_TRUE(description.shown.empty());

    // An older pair whose header claims fewer samples than its file holds.
    testsupport::SessionPairRecipe recipe;
    recipe.version = kGv2x;
    recipe.sampleCount = 2500;
    recipe.storedSampleCount = 100;
    recipe.startTime = 1.291e15;
    recipe.samplePeriod = 250;
    testsupport::WriteSessionPair(dir.File("s.gv"), recipe);
    doc.OpenSession(dir.File("s.gv"));
    ASSERT_TRUE(doc.HasSession());
    EXPECT_TRUE(IsCommandEnabled(doc, ID_SESSION_INFO));
    doc.SendMessage(WM_COMMAND, ID_SESSION_INFO);

    ASSERT_EQ(description.shown.size(), 1u);
    const SessionRecord& record = description.shown[0];
    EXPECT_EQ(record.SessionId, recipe.sessionId);
    EXPECT_EQ(record.DeviceId, recipe.deviceId);
    EXPECT_EQ(record.SampleCount, 2500);
    EXPECT_EQ(record.AnalogChannelCount, recipe.analogCount);
    EXPECT_EQ(record.DigitalChannelCount, recipe.digitalCount);
    EXPECT_EQ(record.StartTime, 1.291e15);
    EXPECT_EQ(record.EndTime, 1.291e15 + 2500 * 250.0);
    EXPECT_EQ(record.SamplePeriod, 250);
}

} // namespace
