#pragma once

// Stands in for the dialog of a worker that ends with one message: keeps the result that message carries in
// lParam, and takes no other message.

#include "platform/core/MessageTarget.h"

#include <optional>

namespace testsupport {

template <UINT DoneMessage>
class ResultReceiver : public CMessageTarget {
public:
    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnMessage<DoneMessage, &ResultReceiver::OnDone>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

    std::optional<LPARAM> Result;

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    LRESULT OnDone(WPARAM, LPARAM result) {
        Result = result;
        return 0;
    }
};

} // namespace testsupport
