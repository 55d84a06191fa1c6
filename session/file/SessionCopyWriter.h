#pragma once

// Writing samples of an open session as a new GV_3X pair: "Сохранить сессию как..." for the whole recording
// or the fragment shown. The samples are read from the open .gv in large chunks and written unchanged; the
// summary records are folded from the samples just written, so a fragment starting anywhere gets the
// summaries of its own runs of 100. The open .ext is not read at all.

#include "session/file/SessionFileFormat.h"

#include <cstdint>
#include <functional>
#include <string>

// Where the samples to copy lie in the open .gv.
struct SessionCopySource {
    int gvDescriptor = -1; // read with positioned reads; its file position is left alone
    std::int64_t firstSampleOffset = 0;
    std::int64_t sampleRecordSize = 0;
    // Asked once the new files are whole, before they are put in place: whether another program has cut a
    // file of the open pair short since it was opened, so that the copy may hold less than the session
    // showed. None asks nothing.
    std::function<bool()> cutUnderneath;
};

// The new pair's header: its record's sample count is the number of samples to copy.
struct SessionCopyHeader {
    SessionRecord record{};
    const ChannelSettingsBlocks* tables = nullptr;
};

struct SessionCopyResult {
    enum Outcome {
        Written,
        Refused,     // a new file could not be opened for writing; both are left as they were
        WriteFailed, // a write, the close or the replacing of a new file failed; both are left as they were
        SourceCut,   // the open pair was found cut short: nothing is put in place, both are left as they were
    } outcome = Written;
    // The file refused or not written.
    std::string path;
    // Samples in the new pair: fewer than asked when a read of the open .gv failed, the new headers then
    // saying so.
    std::int64_t samplesWritten = 0;
};

// Writes the pair gvPath/extPath, replacing files of those names only once both new files are whole.
SessionCopyResult WriteSessionCopy(const SessionCopySource& source, const SessionCopyHeader& header,
                                   const std::string& gvPath, const std::string& extPath);
