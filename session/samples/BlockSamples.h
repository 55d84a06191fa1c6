#pragma once

// Where the raw samples of a channel block lie in a .gv record, by the block's pair type: the analog codes
// (four bytes a channel from the record's start) and the digital bits (packed least significant first after
// the codes). Each kind also folds one pixel column of records for all its slots at once.

#include "session/file/SampleRecords.h"
#include "session/file/SessionFileFormat.h"
#include "session/samples/MinMaxPair.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

template <typename Pair, int Slots>
struct BlockSamples;

template <int Slots>
struct BlockSamples<CodePair, Slots> {
    static int Channels(const SampleRecords& records) { return records.analogCount; }
    // Where a slot's code lies in a record, how many bytes hold it and how it is read from them.
    static std::int64_t ByteOf(const SampleRecords&, int slot) { return 4 * std::int64_t{slot}; }
    static constexpr std::uint32_t kSlotBytes = 4;
    static std::int32_t CodeOf(const std::uint8_t* bytes, int) { return LoadInt32(bytes); }
    // The bytes that hold the codes of the slots 0 .. slots - 1.
    static std::uint32_t BytesOf(int slots) { return 4 * static_cast<std::uint32_t>(slots); }

    // The extremes of every slot's codes over the records of a column, kept apart so that the processor folds
    // several slots per instruction.
    class Column {
    public:
        explicit Column(int slots) : m_slots(slots) {}

        void StartAtZero() {
            std::fill_n(m_max, m_slots, 0);
            std::fill_n(m_min, m_slots, 0);
        }
        void Start(const std::uint8_t* record) {
            std::memcpy(m_max, record, BytesOf(m_slots));
            std::memcpy(m_min, record, BytesOf(m_slots));
        }
        void Fold(const std::uint8_t* record) {
            std::int32_t codes[Slots];
            std::memcpy(codes, record, BytesOf(m_slots));
            for (int slot = 0; slot < m_slots; ++slot) {
                m_max[slot] = std::max(m_max[slot], codes[slot]);
                m_min[slot] = std::min(m_min[slot], codes[slot]);
            }
        }
        void FoldZero() {
            for (int slot = 0; slot < m_slots; ++slot) {
                m_max[slot] = std::max(m_max[slot], 0);
                m_min[slot] = std::min(m_min[slot], 0);
            }
        }
        CodePair PairOf(int slot) const { return {m_max[slot], m_min[slot]}; }

    private:
        int m_slots;
        std::int32_t m_max[Slots];
        std::int32_t m_min[Slots];
    };
};

template <int Slots>
struct BlockSamples<BitPair, Slots> {
    static int Channels(const SampleRecords& records) { return records.digitalCount; }
    static std::int64_t ByteOf(const SampleRecords& records, int slot) {
        return 4 * std::int64_t{records.analogCount} + slot / 8;
    }
    static constexpr std::uint32_t kSlotBytes = 1;
    static std::int32_t CodeOf(const std::uint8_t* bytes, int slot) { return (*bytes >> (slot % 8)) & 1; }
    static std::uint32_t BytesOf(int slots) { return (static_cast<std::uint32_t>(slots) + 7) / 8; }

    // The bytes of a column's records folded whole: a bit's maximum is set where any record set it, its
    // minimum where every record did.
    class Column {
    public:
        explicit Column(int slots) : m_bytes(BytesOf(slots)) {}

        void StartAtZero() {
            std::fill_n(m_any, m_bytes, 0);
            std::fill_n(m_all, m_bytes, 0);
        }
        void Start(const std::uint8_t* record) {
            std::memcpy(m_any, record, m_bytes);
            std::memcpy(m_all, record, m_bytes);
        }
        void Fold(const std::uint8_t* record) {
            for (std::uint32_t b = 0; b < m_bytes; ++b) {
                m_any[b] |= record[b];
                m_all[b] &= record[b];
            }
        }
        void FoldZero() { std::fill_n(m_all, m_bytes, 0); }
        BitPair PairOf(int slot) const {
            return {static_cast<std::uint8_t>(CodeOf(&m_any[slot / 8], slot)),
                    static_cast<std::uint8_t>(CodeOf(&m_all[slot / 8], slot))};
        }

    private:
        static constexpr int kBytes = (Slots + 7) / 8;
        std::uint32_t m_bytes;
        std::uint8_t m_any[kBytes];
        std::uint8_t m_all[kBytes];
    };
};
