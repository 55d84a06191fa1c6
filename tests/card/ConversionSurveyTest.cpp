#include "card/ConversionSurvey.h"

#include "card/RgdSessionHeader.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/ShellServices.h"
#include "platform/core/WorkerThread.h"
#include "tests/support/CardFileBuilder.h"
#include "tests/support/QueueMessageDelivery.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::CardFileBuilder;

// Stands in for the conversion dialog: its survey is finished by the final message.
class FinishingDialog : public CMessageTarget {
public:
    explicit FinishingDialog(ConversionSurvey& survey) : m_survey(survey) {}

    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnMessage<UM_INDEX_DONE, &FinishingDialog::OnIndexDone>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    LRESULT OnIndexDone(WPARAM, LPARAM) {
        m_survey.Finished();
        return 0;
    }

    ConversionSurvey& m_survey;
};

class ConversionSurveyTest : public ::testing::Test {
protected:
    ConversionSurveyTest() {
        InstallMessageDelivery(&m_delivery);
        platform::InstallShellServices(&m_shell);
        // Sessions 5 and 6, each a run of three blocks; a last block of session 6 is the newest.
        CardFileBuilder card = CardFileBuilder::Formatted((17 + 32) * kRgdPageSize, 4);
        std::uint64_t page = 0;
        std::uint32_t entry = 0;
        for (const std::uint16_t id : {5, 6}) {
            RgdSessionHeader header = testsupport::ValidRgdSessionHeader();
            header.SessionId = id;
            card.SessionHeader(entry++, header);
            for (std::uint32_t number = 0; number < 3; ++number)
                card.Block(page++, {id, number});
        }
        card.Block(page, {6, 3});
        card.Write(m_path);
    }
    ~ConversionSurveyTest() override {
        platform::InstallShellServices(nullptr);
        InstallMessageDelivery(nullptr);
    }

    testsupport::TempDir m_dir;
    std::string m_path = m_dir.File("data.rgd");
    testsupport::QueueMessageDelivery m_delivery;
    testsupport::RecordingShell m_shell;
};

// The worker is held at its last status text, after it has written everything it found and before its final
// message: the survey still runs, and what it found is not read until that message has arrived.
TEST_F(ConversionSurveyTest, ThereIsNoSurveyUntilItsFinalMessageHasArrived) {
    ConversionSurvey survey;
    FinishingDialog dialog(survey);
    platform::WorkerThread worker;
    ASSERT_TRUE(worker.Start(IndexDataFileThread, survey.StartJob(&dialog, m_path)));

    ASSERT_TRUE(m_delivery.WaitUntilQueued(1)); // "Read <path>", before the survey reads anything
    EXPECT_TRUE(survey.IsRunning());
    EXPECT_FALSE(survey.HasSessions());
    m_delivery.Pump();
    ASSERT_TRUE(m_delivery.WaitUntilQueued(1)); // the empty text, with every count written
    EXPECT_TRUE(survey.IsRunning());
    EXPECT_FALSE(survey.HasSessions());
    EXPECT_EQ(survey.SessionCount(), 0);
    m_delivery.Pump();
    ASSERT_TRUE(m_delivery.WaitUntilQueued(1)); // UM_INDEX_DONE
    m_delivery.Pump();
    worker.Join();

    EXPECT_FALSE(survey.IsRunning());
    EXPECT_TRUE(survey.HasSessions());
    ASSERT_EQ(survey.SessionCount(), 2);
    EXPECT_EQ(survey.Pairs()[0].Run->SessionId, 5);
    EXPECT_EQ(survey.Pairs()[1].Run->SessionId, 6);
}

TEST_F(ConversionSurveyTest, ASurveyNeverStartedOrOfACardWithoutSessionsHasNone) {
    ConversionSurvey survey;
    EXPECT_FALSE(survey.IsRunning());
    EXPECT_FALSE(survey.HasSessions());

    CardFileBuilder::Formatted((17 + 32) * kRgdPageSize, 4).Write(m_path);
    FinishingDialog dialog(survey);
    platform::WorkerThread worker;
    ASSERT_TRUE(worker.Start(IndexDataFileThread, survey.StartJob(&dialog, m_path)));
    while (survey.IsRunning() && m_delivery.WaitUntilQueued(1))
        m_delivery.Pump();
    worker.Join();
    EXPECT_FALSE(survey.IsRunning());
    EXPECT_FALSE(survey.HasSessions());
    EXPECT_EQ(survey.SessionCount(), 0);
}

} // namespace
