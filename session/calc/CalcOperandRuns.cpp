/*
 * Keeps the operands of calculated channels in groups, one sample range per group, and uses the
 * slots in request order, so slot g in one block stands for the same request as slot g in the
 * block before. Request fills the slots and ReadRequested covers each one. Cover keeps what a slot
 * already held of its new range, and ReadInto reads the rest with one session read per group.
 * Reads that no group holds fall to a single-operand spare range read ahead. Restart sets the
 * session and the count that every read is bounded by.
 */
#include "session/calc/CalcOperandRuns.h"

#include "session/samples/SessionData.h"

#include <algorithm>

void CalcOperandRuns::Restart(const CSessionData* session) {
    m_session = session;
    m_samplePeriod = session ? session->GetSamplePeriod() : 0;
    m_count = session ? session->GetSampleCount() : 0;
    m_groupCount = 0;
    // The slots are emptied so that none keeps items of an earlier run: the held operands that
    // Request swaps in no longer match, so Cover keeps nothing.
    for (Group& group : m_groups) {
        group.operands.clear();
        group.from = group.to = 0;
    }
    m_spare.operands.clear();
    m_spare.from = m_spare.to = 0;
}

void CalcOperandRuns::Request(bool values, std::initializer_list<int> channels, std::int64_t from,
                              std::int64_t to) {
    // Only the part inside the recording is read: the rest reads as 0 without a group.
    from = std::clamp<std::int64_t>(from, 0, m_count);
    // to never falls below from, so a range wholly past the recording becomes empty; for example,
    // 500 .. 600 with a count of 400 gives 400 .. 400.
    to = std::clamp<std::int64_t>(to, from, m_count);
    if (from == to)
        return;
    const auto same =
        std::find_if(m_groups.begin(), m_groups.begin() + static_cast<std::ptrdiff_t>(m_groupCount),
                     [&](const Group& group) { return group.from == from && group.to == to; });
    Group* group = nullptr;
    if (same != m_groups.begin() + static_cast<std::ptrdiff_t>(m_groupCount)) {
        group = &*same;
    } else {
        if (m_groupCount == m_groups.size())
            m_groups.emplace_back();
        group = &m_groups[m_groupCount++];
        // The slot's previous block becomes its held state, so Cover can keep the overlap between
        // the old and new ranges.
        group->heldOperands.swap(group->operands);
        group->heldFrom = group->from;
        group->heldTo = group->to;
        group->operands.clear();
        group->from = from;
        group->to = to;
    }
    // Each operand is added once, in the order of first request; the codes and the values of one
    // channel are two operands.
    for (const int channel : channels)
        if (std::ranges::find(group->operands, Operand{channel, values}) == group->operands.end())
            group->operands.push_back({channel, values});
}

void CalcOperandRuns::ReadRequested() {
    for (std::size_t g = 0; g < m_groupCount; ++g)
        Cover(m_groups[g]);
}

const double* CalcOperandRuns::HeldRun(int channel, bool values, std::int64_t from, std::int64_t to) const {
    if (!m_session || from < 0 || to > m_count || from >= to)
        return nullptr;
    const Operand wanted{channel, values};
    for (std::size_t g = 0; g < m_groupCount; ++g) {
        const Group& group = m_groups[g];
        // Only a group holding the whole range answers, because items are laid out operand by
        // operand and each run is contiguous only within one group.
        if (from < group.from || to > group.to)
            continue;
        const auto k = std::ranges::find(group.operands, wanted) - group.operands.begin();
        if (k < std::ssize(group.operands))
            return &group.items[static_cast<std::size_t>(k * (group.to - group.from) + (from - group.from))];
    }
    return nullptr;
}

double CalcOperandRuns::ReadSpare(const Operand& wanted, std::int64_t sample) {
    // An unused spare has from == to, so the range test fails before front() is reached.
    const bool held = sample >= m_spare.from && sample < m_spare.to && m_spare.operands.front() == wanted;
    if (!held) {
        // Up to the next group, so that the session is not read twice where the spare runs into it.
        std::int64_t to = std::min(sample + kSpareSamples, m_count);
        for (std::size_t g = 0; g < m_groupCount; ++g)
            if (m_groups[g].from > sample)
                to = std::min(to, m_groups[g].from);
        m_spare.heldOperands.swap(m_spare.operands);
        m_spare.heldFrom = m_spare.from;
        m_spare.heldTo = m_spare.to;
        m_spare.operands.assign({wanted});
        m_spare.from = sample;
        m_spare.to = to;
        Cover(m_spare);
    }
    return m_spare.Item(0, sample);
}

void CalcOperandRuns::Cover(Group& group) {
    // The part of the range the group already holds, when the range starts inside what it held.
    const bool same = group.operands == group.heldOperands;
    // For example, held 100 .. 200 and now 150 .. 250: kept is 50, so held items 50 .. 99 of each
    // operand move to 0 .. 49, and only 200 .. 249 is read.
    const std::int64_t kept = same && group.from >= group.heldFrom && group.from < group.heldTo
                                  ? std::min(group.heldTo, group.to) - group.from
                                  : 0;
    const auto heldLength = static_cast<std::size_t>(group.heldTo - group.heldFrom);
    const auto length = static_cast<std::size_t>(group.to - group.from);
    group.moved.resize(group.operands.size() * length);
    for (std::size_t k = 0; k < group.operands.size() && kept > 0; ++k) {
        const auto source =
            group.items.begin() + static_cast<std::ptrdiff_t>(k * heldLength) + (group.from - group.heldFrom);
        std::copy(source, source + kept, group.moved.begin() + static_cast<std::ptrdiff_t>(k * length));
    }
    // Both keep their memory for the next block.
    group.items.swap(group.moved);
    group.heldOperands = group.operands;
    group.heldFrom = group.from;
    group.heldTo = group.to;
    if (group.from + kept < group.to)
        ReadInto(group, group.from + kept, group.to);
}

void CalcOperandRuns::ReadInto(Group& group, std::int64_t from, std::int64_t to) {
    if (!m_session)
        return;
    const std::int64_t length = group.to - group.from;
    const auto count = static_cast<std::size_t>(to - from);
    m_channels.clear();
    // The codes and values of one channel share one column of the single session read.
    for (const Operand& operand : group.operands)
        if (std::ranges::find(m_channels, operand.channel) == m_channels.end())
            m_channels.push_back(operand.channel);
    m_codes.resize(m_channels.size() * count);
    std::vector<std::int32_t*> codes(m_channels.size());
    for (std::size_t c = 0; c < codes.size(); ++c)
        codes[c] = m_codes.data() + c * count;
    m_session->ReadChannelCodes(m_channels, from, static_cast<std::int64_t>(count), codes.data());
    for (std::size_t k = 0; k < group.operands.size(); ++k) {
        const Operand& operand = group.operands[k];
        const auto c =
            static_cast<std::size_t>(std::ranges::find(m_channels, operand.channel) - m_channels.begin());
        double* out = group.items.data() + k * static_cast<std::size_t>(length) + (from - group.from);
        // Values are converted from the codes just read, starting at sample from; codes are copied
        // as they are.
        if (operand.values)
            m_session->ChannelValuesOfCodes(operand.channel, from, codes[c], static_cast<std::int64_t>(count),
                                            out);
        else
            std::copy_n(codes[c], count, out);
    }
}
