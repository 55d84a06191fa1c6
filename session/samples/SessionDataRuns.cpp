// The session's channels read in runs of samples, several channels at once.

#include "session/samples/MinMaxPair.h"
#include "session/samples/SessionData.h"

#include <algorithm>
#include <vector>

// Sorts the numbers into analog and digital slot lists, keeping each list's output pointers in the
// same order, so each block gets one batched read.
void CSessionData::ReadChannelCodes(std::span<const int> numbers, std::int64_t start, std::int64_t count,
                                    std::int32_t* const* codes) const {
    // With no samples to read, no output buffer is touched, not even zero-filled.
    if (count <= 0)
        return;
    // Each block's slots and where their codes go; a number that names no channel reads as 0.
    std::vector<int> analogSlots;
    std::vector<int> digitalSlots;
    std::vector<std::int32_t*> analogCodes;
    std::vector<std::int32_t*> digitalCodes;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        // If either block is missing, every number is treated as naming no channel and its buffer
        // is zeroed.
        const ChannelSlot channel = m_analog && m_digital ? SlotOf(numbers[k]) : ChannelSlot{};
        switch (channel.kind) {
        case ChannelSlot::Analog:
            analogSlots.push_back(channel.slot);
            analogCodes.push_back(codes[k]);
            break;
        case ChannelSlot::Digital:
            digitalSlots.push_back(channel.slot);
            digitalCodes.push_back(codes[k]);
            break;
        case ChannelSlot::None:
            std::fill_n(codes[k], count, 0);
            break;
        }
    }
    // A block is read only when some number names one of its slots.
    if (!analogSlots.empty())
        m_analog->ReadCodesOfSlots(analogSlots, start, count, analogCodes.data());
    if (!digitalSlots.empty())
        m_digital->ReadBitsOfSlots(digitalSlots, start, count, digitalCodes.data());
}

void CSessionData::ChannelValuesOfCodes(int number, std::int64_t start, const std::int32_t* codes,
                                        std::int64_t count, double* values) const {
    if (count <= 0)
        return;
    // Zero-filling first leaves 0 for samples outside the recording and for a number that names no
    // channel, since the loop below writes only inside samples of real channels.
    std::fill_n(values, count, 0.0);
    // Outside the recording a value is 0, as GetChannelValue answers there.
    const RunInside inside = InsidePartOfRun(start, count, GetSampleCount());
    const ChannelSlot channel = m_analog && m_digital ? SlotOf(number) : ChannelSlot{};
    // The index counts absolute sample numbers, so index - start is the buffer position: start
    // 100, index 103 gives position 3.
    for (std::int64_t index = inside.first; index < inside.end; ++index) {
        const std::int32_t code = codes[index - start];
        switch (channel.kind) {
        case ChannelSlot::Analog:
            values[index - start] = m_analog->CodeToValue(code, channel.slot);
            break;
        case ChannelSlot::Digital:
            // A digital channel's value is its code itself.
            values[index - start] = code;
            break;
        case ChannelSlot::None:
            break;
        }
    }
}
