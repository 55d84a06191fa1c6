/*
 * Names an object's most derived class from its RTTI, demangled through the C++ ABI, with the
 * mangled name kept when demangling fails, then cut after the last top-level "::".
 */
#include "platform/ui/RuntimeClass.h"

#include <QObject>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

std::string RuntimeClassName(const QObject* object) {
    if (!object)
        return {};
    const char* mangled = typeid(*object).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Only the class's own name: namespaces and nested scopes are not part of it.
    int depth = 0;
    std::size_t start = 0;
    // Separators inside "<>" or "()" are skipped: for "ns::A<x::B>" depth is 1 at "x::", so start
    // stays 4 and the result is "A<x::B>".
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<' || name[i] == '(')
            ++depth;
        else if (name[i] == '>' || name[i] == ')')
            --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}
