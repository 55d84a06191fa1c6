#pragma once

// The .ext summary of a converted session, built while the samples stream past: one record per 100 samples
// written to the .gv, holding the extremes of every channel over them.
//
// Samples that stand in for missing blocks (copies of the last decoded sample) count towards the 100 of a
// record without being folded in: a record that they complete holds the extremes as they stood after the
// last decoded sample, and the extremes of the current record go on undisturbed. The last record, of fewer
// than 100 samples, is never written.

#include "card/RunExtremes.h"
#include "session/file/SessionFileFormat.h"
#include "session/output/BufferedOutput.h"

#include <cstdint>
#include <vector>

class ConversionSummary {
public:
    ConversionSummary(int analogCount, int digitalCount, BufferedOutput& ext);

    // The extremes of the current record, for the decoder to fold samples into.
    RunExtremes& Current() { return m_current; }
    // How many samples the current record still takes.
    int Room() const { return kSamplesPerExtRecord - m_count; }

    // Counts `count` (at most Room()) decoded samples folded into Current(), and writes the record they
    // complete. False when the write failed.
    bool AddDecoded(int count);
    // Counts samples that stand in for missing blocks, and writes the records they complete.
    bool AddFill(std::uint64_t count);

private:
    bool WriteRecord(const RunExtremes& extremes);

    int m_analogCount;
    int m_digitalCount;
    BufferedOutput& m_ext;
    RunExtremes m_current;
    // The extremes of the record completed last, which stand for the state after the last decoded sample
    // while the current record has none yet. Before any record they are those of one sample of zeros, the
    // sample the fill repeats while nothing has been decoded.
    RunExtremes m_completed;
    bool m_currentHasDecoded = false;
    int m_count = 0;
    ExtRecordBuilder m_builder;
    std::vector<std::uint8_t> m_highest;
    std::vector<std::uint8_t> m_lowest;
    std::vector<std::int32_t> m_codes;
    std::vector<std::uint8_t> m_bits;
};
