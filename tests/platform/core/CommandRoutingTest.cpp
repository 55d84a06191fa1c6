/*
 * Tests a table-driven dispatch of commands and window messages. Each target class publishes a
 * static table of entries chained to its base class's table, and GetMessageMap makes each lookup
 * start at the object's own class, so the nearest class with a matching entry wins. OnCmdMsg
 * answers commands, update requests and handler queries. WindowProc answers messages and turns
 * WM_COMMAND and WM_NOTIFY into command or notification lookups. A Frame passes commands through
 * its view and document with RouteCommand before its own table. Handlers write into a shared log,
 * so each test can see which handler ran.
 */
#include "platform/core/MessageTarget.h"
#include "tests/support/RecordingCmdUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testsupport::RecordingCmdUI;

using Log = std::vector<std::string>;

// Command ids are looked up through OnCmdMsg, and kUnhandled has an entry in no table.
// kChannelFirst to kChannelLast is an inclusive range of 16 ids.
constexpr UINT kCopy = 100;
constexpr UINT kSave = 101;
constexpr UINT kExit = 102;
constexpr UINT kUnhandled = 103;
constexpr UINT kChannelFirst = 200;
constexpr UINT kChannelLast = 215;
// A message number, not a command id, so only WindowProc reaches its entry.
constexpr UINT kPing = WM_USER + 1;

// Handlers write "target.Handler" into a log the targets of a test share, so the log shows which table of
// which target ran what.
class LoggingTarget : public CMessageTarget {
public:
    // Keeps a reference to the log, so the log must outlive the target.
    LoggingTarget(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}

protected:
    void Ran(std::string_view what) { m_log.push_back(m_name + "." + std::string(what)); }

private:
    Log& m_log;
    std::string m_name;
};

class BaseTarget : public LoggingTarget {
public:
    using LoggingTarget::LoggingTarget;

    // Static so that a derived class can name it as the base of its own table. The entries are
    // built once as constant data and chained to CMessageTarget's table.
    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnCommand<kCopy, &BaseTarget::OnCopy>(),
            OnCommand<kSave, &BaseTarget::OnSave>(),
            OnCommandRange<kChannelFirst, kChannelLast, &BaseTarget::OnChannel>(),
            OnUpdateCommandUI<kSave, &BaseTarget::OnUpdateSave>(),
            OnUpdateCommandUIRange<kChannelFirst, kChannelLast, &BaseTarget::OnUpdateChannel>(),
            OnMessage<kPing, &BaseTarget::OnPing>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

protected:
    // Virtual, so a lookup made through a CMessageTarget reference starts at the object's own
    // class table.
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    void OnCopy() { Ran("Copy"); }
    void OnSave() { Ran("Save"); }
    // Range entries pass in the id that matched, so one handler serves all 16 channels.
    void OnChannel(UINT id) { Ran("Channel " + std::to_string(id)); }
    void OnUpdateSave(CCmdUI*) { Ran("UpdateSave"); }
    void OnUpdateChannel(CCmdUI* cmdUI) { Ran("UpdateChannel " + std::to_string(cmdUI->m_nID)); }
    // The 7 returned here is what WindowProc answers for kPing.
    LRESULT OnPing(WPARAM, LPARAM) {
        Ran("Ping");
        return 7;
    }
};

class DerivedTarget : public BaseTarget {
public:
    using BaseTarget::BaseTarget;

    // This table is searched before the base's. Save and its update therefore run the overrides,
    // and id 203 goes to ChannelThree, while 200 and 215 fall through to the base's range entry.
    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnCommand<kSave, &DerivedTarget::OnSave>(),
            OnCommand<kChannelFirst + 3, &DerivedTarget::OnChannelThree>(),
            OnUpdateCommandUI<kSave, &DerivedTarget::OnUpdateSave>(),
        };
        static constexpr MessageMap kMap{&BaseTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    void OnSave() { Ran("SaveOverride"); }
    void OnChannelThree() { Ran("ChannelThree"); }
    void OnUpdateSave(CCmdUI*) { Ran("UpdateSaveOverride"); }
};

TEST(CommandMap, TheNearestClassWithAnEntryForTheIdRunsAndTheAnswerSaysWhetherOneWasFound) {
    struct Case {
        UINT id;
        int code;
        // What ran on a base and on a derived target: nothing means FALSE, "" TRUE without running anything.
        std::optional<std::string> baseRan;
        std::optional<std::string> derivedRan;
    };
    const Case cases[] = {
        {kCopy, CN_COMMAND, "base.Copy", "derived.Copy"},
        {kSave, CN_COMMAND, "base.Save", "derived.SaveOverride"},
        {kSave, CN_UPDATE_COMMAND_UI, "base.UpdateSave", "derived.UpdateSaveOverride"},
        {kSave, CN_FIND_COMMAND_HANDLER, "", ""},
        {kChannelFirst, CN_COMMAND, "base.Channel 200", "derived.Channel 200"},
        {kChannelFirst + 3, CN_COMMAND, "base.Channel 203", "derived.ChannelThree"},
        {kChannelLast, CN_COMMAND, "base.Channel 215", "derived.Channel 215"},
        {kChannelLast, CN_UPDATE_COMMAND_UI, "base.UpdateChannel 215", "derived.UpdateChannel 215"},
        {kChannelFirst - 1, CN_COMMAND, std::nullopt, std::nullopt},
        {kChannelLast + 1, CN_COMMAND, std::nullopt, std::nullopt},
        {kCopy, CN_UPDATE_COMMAND_UI, std::nullopt, std::nullopt},
        {kCopy, 7, std::nullopt, std::nullopt},
        {kUnhandled, CN_FIND_COMMAND_HANDLER, std::nullopt, std::nullopt},
        {kPing, CN_COMMAND, std::nullopt, std::nullopt},
    };
    // Each case runs on a fresh base and derived target, and a FALSE answer must come with an
    // empty log. CN_FIND_COMMAND_HANDLER answers TRUE for kSave without running anything. kCopy
    // has no update entry, the unknown code 7 matches nothing, and kPing's message entry does not
    // answer a command.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " code " << c.code);
        Log log;
        BaseTarget base(log, "base");
        DerivedTarget derivedTarget(log, "derived");
        // Called through a base reference, to show that the lookup follows the object's own class.
        CMessageTarget& derived = derivedTarget;
        for (const auto& [target, ran] :
             {std::pair<CMessageTarget*, const std::optional<std::string>&>{&base, c.baseRan},
              {&derived, c.derivedRan}}) {
            log.clear();
            RecordingCmdUI cmdUI(c.id);
            EXPECT_EQ(target->OnCmdMsg(c.id, c.code, &cmdUI), ran ? TRUE : FALSE);
            // An empty string means TRUE with nothing run, so only a non-empty name is expected in
            // the log.
            EXPECT_EQ(log, ran && !ran->empty() ? Log{*ran} : Log{});
        }
    }
}

TEST(CommandMap, CommandEntriesAndMessageEntriesNeverAnswerEachOther) {
    Log log;
    DerivedTarget target(log, "derived");
    // Message number 100 equals kCopy, but command entries are not message entries, so WindowProc
    // answers 0 and runs nothing.
    EXPECT_EQ(target.WindowProc(kCopy, 0, 0), 0);
    EXPECT_EQ(target.WindowProc(0, 0, 0), 0) << "a command entry's message number is 0";
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(target.WindowProc(kPing, 0, 0), 7);

    // With a null item the update lookup answers FALSE without calling the handler, so the log
    // keeps only the ping.
    EXPECT_EQ(target.OnCmdMsg(kSave, CN_UPDATE_COMMAND_UI, nullptr), FALSE)
        << "an update needs an item to update";
    EXPECT_THAT(log, ElementsAre("derived.Ping"));
}

// A frame passes commands to its view, then its document, then its own table; the first with an entry runs
// it. The view and the document also have update handlers for commands that only the frame runs.
class View : public LoggingTarget {
public:
    explicit View(Log& log) : LoggingTarget(log, "view") {}

    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnCommand<kCopy, &View::OnCopy>(),
            OnUpdateCommandUI<kCopy, &View::OnUpdateCopy>(),
            OnUpdateCommandUI<kExit, &View::OnUpdateExit>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    void OnCopy() { Ran("Copy"); }
    // Sets the check mark, which the update test reads back as Check 1.
    void OnUpdateCopy(CCmdUI* cmdUI) {
        Ran("UpdateCopy");
        cmdUI->SetCheck(1);
    }
    // The view is busy recording: leaving is refused.
    void OnUpdateExit(CCmdUI* cmdUI) {
        Ran("UpdateExit");
        cmdUI->Enable(FALSE);
    }
};

class Document : public LoggingTarget {
public:
    explicit Document(Log& log) : LoggingTarget(log, "document") {}

    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnCommand<kCopy, &Document::OnCopy>(),
            OnCommand<kSave, &Document::OnSave>(),
            OnUpdateCommandUI<kSave, &Document::OnUpdateSave>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    void OnCopy() { Ran("Copy"); }
    void OnSave() { Ran("Save"); }
    // Both the enabling and the new label are recorded by the item, and the update test expects
    // both.
    void OnUpdateSave(CCmdUI* cmdUI) {
        Ran("UpdateSave");
        cmdUI->Enable(TRUE);
        cmdUI->SetText("Save record");
    }
};

class Frame : public LoggingTarget {
public:
    Frame(Log& log, View* view, Document& document)
        : LoggingTarget(log, "frame"), m_view(view), m_document(document) {}

    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnCommand<kCopy, &Frame::OnCopy>(),
            OnCommand<kSave, &Frame::OnSave>(),
            OnCommand<kExit, &Frame::OnExit>(),
            OnUpdateCommandUI<kCopy, &Frame::OnUpdateCopy>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

    // The view and the document get the first chance. The frame's own table, reached through the
    // base class, is asked only when neither of them has an entry. The frame without a view shows
    // that a null view is passed over.
    BOOL OnCmdMsg(UINT id, int code, CCmdUI* cmdUI) override {
        if (RouteCommand({m_view, &m_document}, id, code, cmdUI))
            return TRUE;
        return CMessageTarget::OnCmdMsg(id, code, cmdUI);
    }

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    void OnCopy() { Ran("Copy"); }
    void OnSave() { Ran("Save"); }
    void OnExit() { Ran("Exit"); }
    // Without a view there is nothing to copy.
    void OnUpdateCopy(CCmdUI* cmdUI) {
        Ran("UpdateCopy");
        cmdUI->Enable(FALSE);
    }

    // May be null, as in frameWithoutView. The document is held by reference and must outlive the
    // frame.
    View* m_view;
    Document& m_document;
};

// A frame with its view and document, and the same frame once its view has closed.
class CommandRoute : public testing::Test {
protected:
    // Declared first because every target below keeps a reference to it, and view and document
    // come before the frames that point at them.
    Log log;
    View view{log};
    Document document{log};
    Frame frame{log, &view, document};
    Frame frameWithoutView{log, nullptr, document};
};

TEST_F(CommandRoute, ViewThenDocumentThenFrameTheFirstWithAHandlerRunsIt) {
    struct Case {
        UINT id;
        int code;
        std::optional<std::string> ranWithView;
        std::optional<std::string> ranWithoutView;
    };
    const Case cases[] = {
        {kCopy, CN_COMMAND, "view.Copy", "document.Copy"},
        {kSave, CN_COMMAND, "document.Save", "document.Save"},
        {kExit, CN_COMMAND, "frame.Exit", "frame.Exit"},
        {kUnhandled, CN_COMMAND, std::nullopt, std::nullopt},
        {kCopy, CN_UPDATE_COMMAND_UI, "view.UpdateCopy", "frame.UpdateCopy"},
        {kSave, CN_UPDATE_COMMAND_UI, "document.UpdateSave", "document.UpdateSave"},
        {kExit, CN_UPDATE_COMMAND_UI, "view.UpdateExit", std::nullopt},
    };
    // Without the view, a copy command falls to the document and a copy update to the frame, and
    // the exit update finds no handler, because only the view has one.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " code " << c.code);
        for (const auto& [target, ran] :
             {std::pair<Frame*, const std::optional<std::string>&>{&frame, c.ranWithView},
              {&frameWithoutView, c.ranWithoutView}}) {
            log.clear();
            RecordingCmdUI cmdUI(c.id);
            EXPECT_EQ(target->OnCmdMsg(c.id, c.code, &cmdUI), ran ? TRUE : FALSE);
            EXPECT_EQ(log, ran ? Log{*ran} : Log{});
        }
    }
}

TEST_F(CommandRoute, UpdateHandlersEnableDisableCheckAndRelabelTheirItem) {
    struct Case {
        Frame* target;
        UINT id;
        std::optional<bool> enabled;
        std::optional<int> check;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {&frame, kCopy, std::nullopt, 1, std::nullopt},
        {&frameWithoutView, kCopy, false, std::nullopt, std::nullopt},
        {&frame, kSave, true, std::nullopt, "Save record"},
        {&frame, kExit, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "id " << c.id << (c.target == &frame ? " with" : " without") << " view");
        // RecordingCmdUI keeps each setting as an optional, so nullopt means the handler never
        // touched it: the view's copy update only checks the item, and the frame's only disables
        // it.
        RecordingCmdUI cmdUI(c.id);
        ASSERT_EQ(c.target->OnCmdMsg(c.id, CN_UPDATE_COMMAND_UI, &cmdUI), TRUE);
        EXPECT_EQ(cmdUI.Enabled(), c.enabled);
        EXPECT_EQ(cmdUI.Check(), c.check);
        EXPECT_EQ(cmdUI.Text(), c.text);
    }
}

TEST_F(CommandRoute, IsCommandEnabledAsksTheUpdateRouteThenWhetherAnyHandlerExistsAndRunsNoCommand) {
    struct Case {
        UINT id;
        BOOL withView;
        BOOL withoutView;
    };
    const Case cases[] = {
        {kCopy, TRUE, FALSE},       // the view's update handler leaves it enabled; the frame's disables it
        {kSave, TRUE, TRUE},        // enabled by the document's update handler
        {kExit, FALSE, TRUE},       // disabled by the view's; without a view, the frame's handler is enough
        {kUnhandled, FALSE, FALSE}, // nothing on the route handles it
    };
    for (const Case& c : cases) {
        // After all the cases the log must hold only update handlers, which shows that no command
        // ran.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IsCommandEnabled(frame, c.id), c.withView);
        EXPECT_EQ(IsCommandEnabled(frameWithoutView, c.id), c.withoutView);
    }
    EXPECT_THAT(log, Each(HasSubstr(".Update")));
}

TEST_F(CommandRoute, ACommandItsUpdateHandlerDisablesStillRunsWhenCalledDirectly) {
    // Disabling by the update handler is only advice: a direct OnCmdMsg and a WM_COMMAND message
    // both still run Exit.
    ASSERT_EQ(IsCommandEnabled(frame, kExit), FALSE);
    log.clear();
    EXPECT_EQ(frame.OnCmdMsg(kExit, CN_COMMAND, nullptr), TRUE);
    EXPECT_EQ(frame.WindowProc(WM_COMMAND, kExit, 0), 0);
    EXPECT_THAT(log, ElementsAre("frame.Exit", "frame.Exit"));
}

TEST_F(CommandRoute, WmCommandTakesTheRouteOfItsLowWordAndAnswersZero) {
    CMessageTarget& asBase = frame;
    // Only the low word picks the command, so kCopy with a high word of 1 still reaches the view's
    // copy. WM_COMMAND answers 0 whether or not a handler ran.
    EXPECT_EQ(asBase.SendMessage(WM_COMMAND, kCopy | 0x0001'0000), 0);
    EXPECT_EQ(asBase.SendMessage(WM_COMMAND, kSave), 0);
    EXPECT_EQ(asBase.SendMessage(WM_COMMAND, kUnhandled), 0);
    EXPECT_EQ(asBase.SendMessage(WM_COMMAND, 0x0001'0000 + kUnhandled), 0);
    EXPECT_THAT(log, ElementsAre("view.Copy", "document.Save"));
}

// A class that takes WM_COMMAND itself, as any message, before its command entries are looked at.
class RawCommandReceiver : public LoggingTarget {
public:
    explicit RawCommandReceiver(Log& log) : LoggingTarget(log, "raw") {}

    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnCommand<kCopy, &RawCommandReceiver::OnCopy>(),
            OnMessage<WM_COMMAND, &RawCommandReceiver::OnCommandMessage>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    void OnCopy() { Ran("Copy"); }
    LRESULT OnCommandMessage(WPARAM wParam, LPARAM) {
        Ran("WM_COMMAND");
        // The answer is the command id plus 1, so 101 shows that this entry answered.
        return static_cast<LRESULT>(wParam) + 1;
    }
};

TEST(CommandMessage, AWmCommandEntryAnswersTheMessageInsteadOfTheCommandEntries) {
    Log log;
    RawCommandReceiver receiver(log);
    // The WM_COMMAND message entry wins over the kCopy command entry, which never runs here.
    EXPECT_EQ(receiver.WindowProc(WM_COMMAND, kCopy, 0), kCopy + 1);
    EXPECT_THAT(log, ElementsAre("raw.WM_COMMAND"));
}

// A dialog as it takes its controls' notifications: a clicked button as a command, an edit's change and a
// list's double click by their notification entries.
class NotifiedDialog : public LoggingTarget {
public:
    static constexpr UINT kOk = 1;
    static constexpr UINT kEdit = 300;
    static constexpr UINT kList = 400;

    explicit NotifiedDialog(Log& log) : LoggingTarget(log, "dialog") {}

    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnCommand<kOk, &NotifiedDialog::OnOk>(),
            OnCommand<kEdit, &NotifiedDialog::OnEditAsCommand>(),
            OnControlNotification<EN_CHANGE, kEdit, &NotifiedDialog::OnEditChange>(),
            OnNotify<NM_DBLCLK, kList, &NotifiedDialog::OnListDoubleClick>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    void OnOk() { Ran("Ok"); }
    void OnEditAsCommand() { Ran("EditAsCommand"); }
    void OnEditChange() { Ran("EditChange"); }
    void OnListDoubleClick(NMHDR* header, LRESULT* result) {
        Ran("ListDoubleClick " + std::to_string(header->idFrom));
        *result = 5;
    }
};

TEST(ControlNotifications, GoToTheEntryOfTheirCodeAndControlAndNeverRunACommand) {
    Log log;
    NotifiedDialog dialog(log);
    NMHDR doubleClick{.idFrom = NotifiedDialog::kList, .code = NM_DBLCLK};
    NMHDR otherList{.idFrom = NotifiedDialog::kList + 1, .code = NM_DBLCLK};
    NMHDR otherCode{.idFrom = NotifiedDialog::kList, .code = LVN_ITEMCHANGED};

    // A button click, with BN_CLICKED in the high word, runs the command entry for kOk.
    dialog.WindowProc(WM_COMMAND, MAKEWPARAM(NotifiedDialog::kOk, BN_CLICKED), 0);
    // EN_CHANGE on kEdit runs its notification entry instead of kEdit's command entry. Another
    // control's change, and EN_KILLFOCUS, which has no entry, run nothing and do not fall back to
    // the command entry.
    dialog.WindowProc(WM_COMMAND, MAKEWPARAM(NotifiedDialog::kEdit, EN_CHANGE), 0);
    dialog.WindowProc(WM_COMMAND, MAKEWPARAM(NotifiedDialog::kEdit + 1, EN_CHANGE), 0);
    dialog.WindowProc(WM_COMMAND, MAKEWPARAM(NotifiedDialog::kEdit, EN_KILLFOCUS), 0);
    // The handler's *result of 5 becomes WindowProc's answer. A different control, a different
    // code, or an lParam of 0 with no header each answer 0.
    EXPECT_EQ(dialog.WindowProc(WM_NOTIFY, NotifiedDialog::kList, reinterpret_cast<LPARAM>(&doubleClick)), 5);
    EXPECT_EQ(dialog.WindowProc(WM_NOTIFY, NotifiedDialog::kList + 1, reinterpret_cast<LPARAM>(&otherList)),
              0);
    EXPECT_EQ(dialog.WindowProc(WM_NOTIFY, NotifiedDialog::kList, reinterpret_cast<LPARAM>(&otherCode)), 0);
    EXPECT_EQ(dialog.WindowProc(WM_NOTIFY, NotifiedDialog::kList, 0), 0);

    EXPECT_THAT(log, ElementsAre("dialog.Ok", "dialog.EditChange", "dialog.ListDoubleClick 400"));
}

TEST(CommandMessage, WordsAreTheHalvesOfTheLow32Bits) {
    // Only the low 32 bits count: 0x12345678 splits into 0x5678 and 0x1234, and the 0xABCD above
    // them is dropped.
    constexpr std::uintptr_t kParameter = 0xABCD'1234'5678;
    EXPECT_EQ(LOWORD(kParameter), 0x5678);
    EXPECT_EQ(HIWORD(kParameter), 0x1234);
}

} // namespace
