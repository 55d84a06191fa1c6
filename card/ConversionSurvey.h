#pragma once

// The survey a conversion works from: the buffers the survey of a data file fills (page 0, the session
// header table, the runs and the pairs, with their counts), kept by the conversion dialog, and whether a
// survey is still filling them. The survey's worker writes them without a lock and its final message
// (UM_INDEX_DONE) hands them over, so nothing of them is read from the start of its job until that message
// has arrived: meanwhile there is no survey to read, whatever the counts already say.

#include "card/DataFileSurvey.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ConversionSurvey {
public:
    // The job that fills these buffers from the data file at path, reporting to dialog. From now until
    // Finished the survey runs.
    std::unique_ptr<IndexDataFileJob> StartJob(CMessageTarget* dialog, const std::string& path);
    // The survey's final message has arrived, or its worker did not start.
    void Finished() { m_running = false; }

    bool IsRunning() const { return m_running; }
    // Whether a finished survey found sessions: entries of the table, runs and pairs.
    bool HasSessions() const;
    // The sessions found, at most kSurveyCapacity; 0 while the survey runs or when it found none.
    int SessionCount() const;

    // Page 0 as the survey read it.
    const std::uint8_t* Header() const { return m_header.data(); }
    // The sessions found, SessionCount of them: a run each, with its entry of the table.
    const SessionRunPair* Pairs() const { return m_pairs.data(); }

private:
    std::vector<std::uint8_t> m_header;
    std::vector<std::uint8_t> m_table;
    std::int32_t m_entryCount = 0;
    std::vector<SessionRun> m_runs;
    std::int32_t m_runCount = 0;
    std::vector<SessionRunPair> m_pairs;
    std::int32_t m_pairCount = 0;
    bool m_running = false;
};
