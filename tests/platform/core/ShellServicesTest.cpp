/*
 * Tests that platform::Shell() hands each call to the services installed with
 * InstallShellServices, and answers for itself when none are installed. With nothing installed, a
 * message box returns the answer that acts on nothing: OK for a plain box, Cancel where the box
 * offers it, otherwise No. With a RecordingShell installed, every call is logged with its answer
 * until nullptr is installed again.
 */
#include "platform/core/ShellServices.h"
#include "tests/support/RecordingShell.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ShellCall;

TEST(Shell, WithoutServicesABoxIsDeclinedWithTheAnswerThatChangesNothing) {
    platform::InstallShellServices(nullptr);
    const struct {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONWARNING, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDNO},
        {MB_RETRYCANCEL | MB_ICONERROR, IDCANCEL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::Shell().MessageBox("text", "caption", c.type), c.answer) << "type " << c.type;
}

TEST(Shell, CallsGoToTheInstalledServicesUntilTheyAreRemoved) {
    testsupport::RecordingShell recording;
    recording.PlanAnswers({IDYES});
    platform::InstallShellServices(&recording);

    EXPECT_EQ(platform::Shell().MessageBox("Удалить?", "Канал", MB_YESNO | MB_ICONQUESTION), IDYES);
    // The RecordingShell answers IDNO once its planned answers run out.
    EXPECT_EQ(platform::Shell().MessageBox("Ещё раз?", "Канал", MB_YESNO), IDNO)
        << "no answer planned is a no";
    platform::Shell().RedrawViews();
    platform::Shell().Beep();
    platform::InstallShellServices(nullptr);
    // This call comes after the services were removed, so the recording must not contain it.
    platform::Shell().RefreshCursor();

    const std::vector<ShellCall> expected = {
        {ShellCall::MessageBox, "Удалить?", "Канал", MB_YESNO | MB_ICONQUESTION, IDYES},
        {ShellCall::MessageBox, "Ещё раз?", "Канал", MB_YESNO, IDNO},
        {ShellCall::RedrawViews},
        {ShellCall::Beep},
    };
    EXPECT_EQ(recording.Calls(), expected);
}

} // namespace
