#pragma once

// Stands in for the dialog of a worker being measured: keeps the result its final message carries in wParam
// and answers every other message (progress, status) at once.

#include "platform/core/MessageTarget.h"

#include <optional>

namespace bench {

template <UINT DoneMessage>
class WorkerOutcome : public CMessageTarget {
public:
    std::optional<WPARAM> Result;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
        if (message == DoneMessage)
            Result = wParam;
        return 0;
    }
};

} // namespace bench
