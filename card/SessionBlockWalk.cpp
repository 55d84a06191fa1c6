/*
 * Walks a run block by block, skipping other sessions' blocks, filling gaps in block numbers and
 * handing each payload to the sink, while reporting progress and honouring a stop request.
 */
#include "card/SessionBlockWalk.h"

#include "card/RgdBlockStamp.h"
#include "card/SessionConversion.h"
#include "messages/PrivateMessages.h"
#include "platform/core/MessageTarget.h"

namespace {

constexpr std::uint64_t kBlocksPerProgressStep = 1000;

bool StopAsked() {
    // The relaxed load avoids the exchange while no stop is asked; the exchange clears the flag,
    // so one press stops one walk.
    return g_bStopConvert.load(std::memory_order_relaxed) != 0 && g_bStopConvert.exchange(0) != 0;
}

} // namespace

ConvertResult WalkSessionBlocks(CMessageTarget& dialog, RunBlockReader& reader, const SessionRun& run,
                                std::uint16_t sessionId, int samplesPerBlock, ConvertedSampleSink& sink,
                                std::uint64_t& missingBlocks) {
    std::uint32_t previous = run.FirstBlockNumber;
    for (std::uint64_t b = 0; b < run.BlockCount; ++b) {
        if (StopAsked())
            return kConvertStopped;
        if (b % kBlocksPerProgressStep == 0)
            dialog.SendMessage(UM_PROGRESS_POS, b * kSessionProgressRange / run.BlockCount, 0);
        const std::uint8_t* block = reader.Block(b);
        if (!block)
            return kConvertReadError;
        const RgdBlockStamp stamp = DecodeRgdBlockStamp(block);
        if (stamp.SessionId != sessionId)
            continue;
        // Unsigned: a step backwards is a step of almost 2^32.
        const std::uint32_t step = stamp.BlockNumber - previous;
        if (step > kMaxBlockNumberStep)
            return kConvertBlockNumberJump;
        if (step >= 2) {
            missingBlocks += step - 1;
            // Widened before multiplying so the sample count cannot overflow 32 bits.
            const ConvertResult filled = sink.WriteFill(std::uint64_t{step - 1} * samplesPerBlock);
            if (filled != kConvertDone)
                return filled;
        }
        previous = stamp.BlockNumber;
        // The samples follow the block's stamp.
        const ConvertResult written = sink.WriteBlock(block + kRgdBlockStampSize);
        if (written != kConvertDone)
            return written;
    }
    return kConvertDone;
}
