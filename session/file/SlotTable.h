#pragma once

// One setting of every channel slot of a block. A slot outside the table is answered with the empty value
// and ignored by the setter, so a request for a channel the session cannot have never touches memory.

#include <array>
#include <utility>

template <typename T, int Slots>
class SlotTable {
public:
    static bool InRange(int slot) { return slot >= 0 && slot < Slots; }

    T Get(int slot) const { return InRange(slot) ? m_values[slot] : T{}; }
    void Set(int slot, T value) {
        if (InRange(slot))
            m_values[slot] = std::move(value);
    }
    T& operator[](int slot) { return m_values[slot]; }
    const T& operator[](int slot) const { return m_values[slot]; }
    void Clear() { m_values.fill(T{}); }

private:
    std::array<T, Slots> m_values{};
};
