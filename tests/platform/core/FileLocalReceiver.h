#pragma once

// A receiver with an entry of every kind, for two test files that include it: each file gets a class Receiver
// of its own, in its own unnamed namespace, whose handlers have the same names as the other file's, and each
// handler answers FileAnswer(), which each file defines as its own number. A message map that ran a handler
// through a stub shared by the two files would answer the other file's number in one of them.

#include "platform/core/MessageTarget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// This file's own number, defined by the file that includes this header.
int FileAnswer();

UINT g_registeredPing = 0;

class Receiver : public CMessageTarget {
public:
    static constexpr UINT kPing = WM_USER + 1;
    static constexpr UINT kEdit = 300;
    static constexpr UINT kList = 400;
    static constexpr UINT kRun = 500;
    static constexpr UINT kFirstInRange = 510;
    static constexpr UINT kLastInRange = 519;

    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnMessage<kPing, &Receiver::OnPing>(),
            OnRegisteredMessage<&g_registeredPing, &Receiver::OnRegisteredPing>(),
            OnControlNotification<EN_CHANGE, kEdit, &Receiver::OnEditChange>(),
            OnNotify<NM_DBLCLK, kList, &Receiver::OnListDoubleClick>(),
            OnCommand<kRun, &Receiver::OnRun>(),
            OnCommandRange<kFirstInRange, kLastInRange, &Receiver::OnRunInRange>(),
            OnUpdateCommandUI<kRun, &Receiver::OnUpdateRun>(),
            OnUpdateCommandUIRange<kFirstInRange, kLastInRange, &Receiver::OnUpdateInRange>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

    // The handlers without an answer of their own, each with the number of the file it belongs to.
    std::vector<std::string> ran;

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    void Ran(std::string_view handler) {
        ran.push_back(std::string(handler) + " " + std::to_string(FileAnswer()));
    }

    LRESULT OnPing(WPARAM, LPARAM) { return FileAnswer(); }
    LRESULT OnRegisteredPing(WPARAM, LPARAM) { return FileAnswer(); }
    void OnEditChange() { Ran("EditChange"); }
    void OnListDoubleClick(NMHDR*, LRESULT* result) { *result = FileAnswer(); }
    void OnRun() { Ran("Run"); }
    void OnRunInRange(UINT) { Ran("RunInRange"); }
    void OnUpdateRun(CCmdUI* cmdUI) { cmdUI->SetCheck(FileAnswer()); }
    void OnUpdateInRange(CCmdUI* cmdUI) { cmdUI->SetCheck(FileAnswer()); }
};

// Keeps the check an update handler sets.
class CheckKeeper : public CCmdUI {
public:
    using CCmdUI::CCmdUI;
    void Enable(BOOL) override {}
    void SetCheck(int check) override { checked = check; }
    void SetText(std::string_view) override {}

    int checked = 0;
};

int UpdatedCheck(Receiver& receiver, UINT id) {
    CheckKeeper item(id);
    receiver.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &item);
    return item.checked;
}

// Every entry of this file's Receiver runs this file's handler.
void ExpectEveryEntryRunsThisFilesHandler() {
    g_registeredPing = RegisterWindowMessage("FileLocalReceiver.Ping");
    Receiver receiver;
    const int answer = FileAnswer();
    const std::string file = std::to_string(answer);
    NMHDR doubleClick{.idFrom = Receiver::kList, .code = NM_DBLCLK};

    EXPECT_EQ(receiver.SendMessage(Receiver::kPing), answer);
    EXPECT_EQ(receiver.SendMessage(g_registeredPing), answer);
    EXPECT_EQ(receiver.SendMessage(WM_NOTIFY, Receiver::kList, reinterpret_cast<LPARAM>(&doubleClick)),
              answer);
    receiver.SendMessage(WM_COMMAND, MAKEWPARAM(Receiver::kEdit, EN_CHANGE));
    receiver.SendMessage(WM_COMMAND, Receiver::kRun);
    receiver.SendMessage(WM_COMMAND, Receiver::kFirstInRange + 1);
    EXPECT_THAT(receiver.ran,
                testing::ElementsAre("EditChange " + file, "Run " + file, "RunInRange " + file));
    EXPECT_EQ(UpdatedCheck(receiver, Receiver::kRun), answer);
    EXPECT_EQ(UpdatedCheck(receiver, Receiver::kLastInRange), answer);
}

} // namespace
