/*
 * Implements message targets and how messages and commands reach their handlers. Each target
 * enters its address and serial in a shared, locked set when it is constructed and leaves it when
 * destroyed, so a target that is gone can be told apart from a live one. WindowProc and OnCmdMsg
 * search the map chain with FindEntry. WindowProc hands commands to OnCmdMsg and control
 * notifications to their entries. A send on the target's own thread is a direct call; other sends
 * and every post use the delivery, which is read atomically.
 */
#include "platform/core/MessageTarget.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Starts at 1 and only grows, so two targets of one run never share a serial, even at a reused
// address.
std::atomic<std::uint64_t> g_nextSerial{1};
std::atomic<MessageDelivery*> g_delivery{nullptr};

struct LiveTargets {
    std::mutex lock;
    std::unordered_map<const CMessageTarget*, std::uint64_t> serials;
};

LiveTargets& Live() {
    static LiveTargets live;
    return live;
}

// The first entry along the map chain, from the class's own table to the base's, that the predicate accepts.
template <typename Accepts>
const MessageMapEntry* FindEntry(const MessageMap* map, Accepts accepts) {
    // The chain ends at a map whose base is null; a class's own entries come before its base's, so
    // a derived handler hides a base handler for the same message.
    for (; map; map = map->base ? map->base() : nullptr)
        for (const MessageMapEntry& entry : map->entries)
            if (accepts(entry))
                return &entry;
    return nullptr;
}

// Enabled unless an update handler disables it; the rest of what a handler sets does not matter here.
class ProbingCmdUI : public CCmdUI {
public:
    using CCmdUI::CCmdUI;

    void Enable(BOOL on) override { m_enabled = on != FALSE; }
    void SetCheck(int) override {}
    void SetText(std::string_view) override {}

    bool Enabled() const { return m_enabled; }

private:
    // Starts true, so an update handler that never calls Enable leaves the command enabled.
    bool m_enabled = true;
};

} // namespace

CMessageTarget::CMessageTarget() : m_owner(std::this_thread::get_id()), m_serial(g_nextSerial++) {
    LiveTargets& live = Live();
    const std::lock_guard guard(live.lock);
    live.serials[this] = m_serial;
}

CMessageTarget::~CMessageTarget() {
    LiveTargets& live = Live();
    const std::lock_guard guard(live.lock);
    live.serials.erase(this);
}

// Address and serial must both match: a new target at a freed address has a larger serial, so the
// old pair answers false.
bool IsLiveMessageTarget(const CMessageTarget* target, std::uint64_t serial) {
    LiveTargets& live = Live();
    const std::lock_guard guard(live.lock);
    const auto found = live.serials.find(target);
    return found != live.serials.end() && found->second == serial;
}

const MessageMap* CMessageTarget::ThisMessageMap() {
    // The root of every chain: it has no entries and no base.
    static constexpr MessageMap kMap{};
    return &kMap;
}

LRESULT CMessageTarget::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const MessageMapEntry* entry =
        FindEntry(GetMessageMap(), [message](const MessageMapEntry& e) { return e.Matches(message); });
    if (entry)
        return entry->handler(*this, wParam, lParam);
    if (message == WM_COMMAND) {
        const WORD code = HIWORD(wParam);
        // Codes 0 and 1 are commands and always answer 0; for example, wParam 0x00010064 runs
        // command 100 as an accelerator.
        if (code <= 1) {
            OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr);
            return 0;
        }
        entry = FindEntry(GetMessageMap(), [&](const MessageMapEntry& e) {
            return e.MatchesNotification(MessageMapEntry::Kind::CommandNotification, code, LOWORD(wParam));
        });
    } else if (message == WM_NOTIFY && lParam != 0) {
        // lParam is nonzero here, and is read as the sending control's header.
        const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
        entry = FindEntry(GetMessageMap(), [&](const MessageMapEntry& e) {
            return e.MatchesNotification(MessageMapEntry::Kind::Notify, header.code, header.idFrom);
        });
    }
    // A message that no entry takes answers 0.
    return entry ? entry->handler(*this, wParam, lParam) : 0;
}

BOOL CMessageTarget::OnCmdMsg(UINT id, int code, CCmdUI* cmdUI) {
    MessageMapEntry::Kind kind;
    switch (code) {
    case CN_COMMAND:
    case CN_FIND_COMMAND_HANDLER:
        kind = MessageMapEntry::Kind::Command;
        break;
    case CN_UPDATE_COMMAND_UI:
        // An update with no item has nothing to set, so it is reported as unhandled rather than
        // run with null.
        if (!cmdUI)
            return FALSE;
        kind = MessageMapEntry::Kind::UpdateCommandUI;
        break;
    default:
        return FALSE;
    }
    const MessageMapEntry* entry = FindEntry(
        GetMessageMap(), [kind, id](const MessageMapEntry& e) { return e.MatchesCommand(kind, id); });
    if (!entry)
        return FALSE;
    // For CN_FIND_COMMAND_HANDLER, finding the entry is the whole answer.
    if (code != CN_FIND_COMMAND_HANDLER)
        entry->commandHandler(*this, id, cmdUI);
    return TRUE;
}

BOOL RouteCommand(std::initializer_list<CMessageTarget*> targets, UINT id, int code, CCmdUI* cmdUI) {
    // Null targets are skipped, so a route may list a target that is absent.
    for (CMessageTarget* target : targets)
        if (target && target->OnCmdMsg(id, code, cmdUI))
            return TRUE;
    return FALSE;
}

BOOL IsCommandEnabled(CMessageTarget& target, UINT id) {
    ProbingCmdUI probe(id);
    if (target.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe))
        return probe.Enabled() ? TRUE : FALSE;
    // There is no update entry, so the command is enabled exactly when a handler exists; none is
    // run.
    return target.OnCmdMsg(id, CN_FIND_COMMAND_HANDLER, nullptr) ? TRUE : FALSE;
}

LRESULT CMessageTarget::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // On the owning thread WindowProc runs at once, even inside another handler, with no queue in
    // between.
    if (std::this_thread::get_id() == m_owner)
        return WindowProc(message, wParam, lParam);
    MessageDelivery* delivery = g_delivery.load();
    // With no delivery installed, a send from another thread answers 0, as an unhandled message
    // does.
    return delivery ? delivery->SendAcrossThreads(*this, message, wParam, lParam) : 0;
}

BOOL CMessageTarget::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    MessageDelivery* delivery = g_delivery.load();
    if (!delivery)
        return FALSE;
    return delivery->Post(*this, message, wParam, lParam) ? TRUE : FALSE;
}

void InstallMessageDelivery(MessageDelivery* delivery) {
    g_delivery.store(delivery);
}

UINT RegisterWindowMessage(std::string_view name) {
    static std::mutex lock;
    static std::map<std::string, UINT, std::less<>> numbers;
    const std::lock_guard guard(lock);
    const auto found = numbers.find(name);
    if (found != numbers.end())
        return found->second;
    // Numbers follow first registration, so the third distinct name gets 0xC002; the lock keeps a
    // name from getting two numbers.
    const UINT number = 0xC000 + static_cast<UINT>(numbers.size());
    numbers.emplace(std::string(name), number);
    return number;
}
