#pragma once

// The operands of calculated channels over the blocks of one run of positions, read ahead in runs of samples.
// Before each block every channel asks for the operands its formula reads there, in the same order for every
// block of the run: the codes, or the values, of one or more channels over a range of samples. Requests over
// the same range make one group, read from one read of the session for all its channels (several calculated
// channels of one run share their reads this way); what the block before already read of a group's range is
// kept, so that the session is read once from end to end however the blocks' ranges overlap. A read that no
// group holds (the first window of a running mean, the samples leaving a window too long to keep) is answered
// from a spare range of that channel read ahead from that sample on. Every read answers what the session's
// single reads answer at that sample: 0 outside the recording.

#include "session/samples/SampleIndex.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class CSessionData;

class CalcOperandRuns {
public:
    // Forgets what was read: a run of the session's channels starts.
    void Restart(const CSessionData* session);
    // Frees the memory of what was read, as Restart does with nothing left to read.
    void Release() { *this = CalcOperandRuns(); }

    // Starts the requests of the next block.
    void BeginBlock() { m_groupCount = 0; }
    // Asks for the codes (or values) of the channels at the samples from .. to - 1.
    void RequestCodes(std::initializer_list<int> channels, std::int64_t from, std::int64_t to) {
        Request(false, channels, from, to);
    }
    void RequestValues(std::initializer_list<int> channels, std::int64_t from, std::int64_t to) {
        Request(true, channels, from, to);
    }
    // Reads what the block's requests ask for and the groups do not hold yet.
    void ReadRequested();

    // The reads of the formulas: the session's sample period and count, and a channel's code or value at
    // trunc(x) or at a sample index.
    double SamplePeriod() const { return m_samplePeriod; }
    std::int64_t SampleCount() const { return m_count; }
    double Code(int channel, double x) { return CodeOfSample(channel, SampleIndexOf(x)); }
    double CodeOfSample(int channel, std::int64_t sample) { return Read(false, channel, sample); }
    double Value(int channel, double x) { return Read(true, channel, SampleIndexOf(x)); }
    // A channel's codes (or values) at the samples from .. to - 1 as one array, item s - from for sample s,
    // when a group of the block holds them all inside the recording; nullptr otherwise.
    const double* HeldRun(int channel, bool values, std::int64_t from, std::int64_t to) const;

private:
    // The samples a spare range reads ahead.
    static constexpr std::int64_t kSpareSamples = 4096;

    // A channel's codes, or its values, in a group.
    struct Operand {
        int channel = 0;
        bool values = false;
        bool operator==(const Operand&) const = default;
    };

    struct Group {
        std::vector<Operand> operands;
        std::int64_t from = 0;
        std::int64_t to = 0;
        // What the group held in the block before, to keep what the new range shares with it.
        std::vector<Operand> heldOperands;
        std::int64_t heldFrom = 0;
        std::int64_t heldTo = 0;
        // Operand k's item at sample s is item k x (to - from) + s - from.
        std::vector<double> items;
        // Where the next block's items are put together.
        std::vector<double> moved;

        double Item(std::size_t k, std::int64_t sample) const {
            return items[static_cast<std::size_t>(static_cast<std::int64_t>(k) * (to - from) +
                                                  (sample - from))];
        }
    };

    void Request(bool values, std::initializer_list<int> channels, std::int64_t from, std::int64_t to);
    // Makes the group hold its operands over its range, keeping what it held of them.
    void Cover(Group& group);
    // Reads the operands over from .. to - 1 into the items of group from the item of from on.
    void ReadInto(Group& group, std::int64_t from, std::int64_t to);

    double Read(bool values, int channel, std::int64_t sample) {
        if (!m_session || sample < 0 || sample >= m_count)
            return 0;
        const Operand wanted{channel, values};
        for (std::size_t g = 0; g < m_groupCount; ++g) {
            const Group& group = m_groups[g];
            if (sample >= group.from && sample < group.to)
                for (std::size_t k = 0; k < group.operands.size(); ++k)
                    if (group.operands[k] == wanted)
                        return group.Item(k, sample);
        }
        return ReadSpare(wanted, sample);
    }
    double ReadSpare(const Operand& wanted, std::int64_t sample);

    const CSessionData* m_session = nullptr;
    double m_samplePeriod = 0;
    std::int64_t m_count = 0;
    std::vector<Group> m_groups;
    std::size_t m_groupCount = 0;
    Group m_spare;
    // The channels of a group read at once, and their codes before they become the group's items.
    std::vector<int> m_channels;
    std::vector<std::int32_t> m_codes;
};
