#include "platform/core/MessageTarget.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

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

bool IsLiveMessageTarget(const CMessageTarget* target, std::uint64_t serial) {
    LiveTargets& live = Live();
    const std::lock_guard guard(live.lock);
    const auto found = live.serials.find(target);
    return found != live.serials.end() && found->second == serial;
}

const MessageMap* CMessageTarget::ThisMessageMap() {
    static constexpr MessageMap kMap{};
    return &kMap;
}

LRESULT CMessageTarget::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const MessageMapEntry& entry : map->entries)
            if (entry.Matches(message))
                return entry.handler(*this, wParam, lParam);
    return 0;
}

LRESULT CMessageTarget::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (std::this_thread::get_id() == m_owner)
        return WindowProc(message, wParam, lParam);
    MessageDelivery* delivery = g_delivery.load();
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
    const UINT number = 0xC000 + static_cast<UINT>(numbers.size());
    numbers.emplace(std::string(name), number);
    return number;
}
