/*
 * Resets the survey buffers and hands raw pointers to them to a worker job. m_running keeps the
 * results unread until Finished is called.
 */
#include "card/ConversionSurvey.h"

#include "card/RgdSessionHeader.h"
#include "card/format/RgdHeader.h"

#include <algorithm>

std::unique_ptr<IndexDataFileJob> ConversionSurvey::StartJob(CMessageTarget* dialog,
                                                             const std::string& path) {
    // Every buffer is sized before its data pointer goes into the job. None may be resized until
    // Finished, since resizing would leave the job's pointers dangling.
    m_header.assign(kRgdPageSize, 0);
    m_table.assign(static_cast<std::size_t>(kSurveyCapacity) * kRgdSessionHeaderSize, 0);
    m_runs.assign(kSurveyCapacity, SessionRun{});
    m_pairs.assign(kSurveyCapacity, SessionRunPair{});
    m_entryCount = 0;
    m_runCount = 0;
    m_pairCount = 0;
    auto job = std::make_unique<IndexDataFileJob>();
    job->Dialog = dialog;
    job->Path = path;
    job->Header = m_header.data();
    job->Table = m_table.data();
    job->EntryCount = &m_entryCount;
    job->Runs = m_runs.data();
    job->RunCount = &m_runCount;
    job->Pairs = m_pairs.data();
    job->PairCount = &m_pairCount;
    m_running = true;
    return job;
}

bool ConversionSurvey::HasSessions() const {
    // All three counts must be positive: table entries without runs, or runs matching no entry,
    // give no sessions.
    return !m_running && m_entryCount > 0 && m_runCount > 0 && m_pairCount > 0;
}

int ConversionSurvey::SessionCount() const {
    // The pair count is capped at kSurveyCapacity, the size of m_pairs.
    return HasSessions() ? std::min(m_pairCount, kSurveyCapacity) : 0;
}
