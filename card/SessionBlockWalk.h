#pragma once

// The walk over the blocks of a session's run: each block read once, in ring order, and its samples handed
// to the output; blocks of other sessions stepped over; missing block numbers filled.

#include "card/ConversionResult.h"
#include "card/ConvertedSampleSink.h"
#include "card/DataFileSurvey.h"
#include "card/RunBlockReader.h"

#include <cstdint>

class CMessageTarget;

// The most a block number may step forward from the block before it: up to 99 missing blocks are filled.
inline constexpr std::uint32_t kMaxBlockNumberStep = 100;

// Walks the run's blocks into the sink, sending the position of the session's bar every 1000 blocks and
// testing g_bStopConvert before each block. A block number that steps more than kMaxBlockNumberStep forward
// from the block before, or backwards, ends the walk with kConvertBlockNumberJump; a step of d between 2 and
// kMaxBlockNumberStep adds d - 1 to missingBlocks and fills their samples. Leaves the sink open.
ConvertResult WalkSessionBlocks(CMessageTarget& dialog, RunBlockReader& reader, const SessionRun& run,
                                std::uint16_t sessionId, int samplesPerBlock, ConvertedSampleSink& sink,
                                std::uint64_t& missingBlocks);
