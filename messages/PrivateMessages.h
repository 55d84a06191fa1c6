#pragma once

// The program's private window messages, numbered from WM_USER on, all in one list so that no two share a
// number: a message that reaches a window other than the one it was meant for (a worker's dialog forwarding
// to its owner, a test's receiver standing in for several windows) is then never taken for one of that
// window's own. Each message is named once, in messages/PrivateMessages.def with what it carries; this header
// makes a constant of each entry and checks the list, when the program compiles, for numbers and names given
// twice.
//
// Not listed: the messages registered by name at start-up (numbered from 0xC000 on by the registry, never
// clashing with these), and the numbers the framework's own controls use among themselves (the colour
// popup's to its button, the notifications a control reflects to itself), which are the framework's contract
// rather than the program's and reach only those controls.

#include "platform/core/Types.h"

#include <cstddef>
#include <string_view>

#define PRIVATE_MESSAGE(name, number) inline constexpr UINT name = number;
#include "messages/PrivateMessages.def"
#undef PRIVATE_MESSAGE

namespace private_messages {

struct Entry {
    std::string_view Name;
    UINT Number;
};

inline constexpr Entry kTable[] = {
#define PRIVATE_MESSAGE(name, number) {#name, name},
#include "messages/PrivateMessages.def"
#undef PRIVATE_MESSAGE
};

consteval bool NoneGivenTwice() {
    constexpr std::size_t count = std::size(kTable);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (kTable[i].Number == kTable[j].Number || kTable[i].Name == kTable[j].Name)
                return false;
    return true;
}
static_assert(NoneGivenTwice(), "two private messages share a number or a name");

} // namespace private_messages
