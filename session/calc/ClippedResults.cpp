/*
 * Builds the warning about clipped results of calculated channels: one line per channel giving the
 * values its lowest and highest 32-bit codes convert to, then the advice line. With no channels
 * only the advice is returned.
 */
#include "session/calc/ClippedResults.h"

#include "platform/core/TextFormat.h"
#include "session/calc/CalcChannel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

std::string ClippedResultsMessage(const std::vector<const CCalcChannel*>& channels) {
    std::string message;
    for (const CCalcChannel* channel : channels) {
        // A negative gain turns the codes' range over.
        const double fromLowest = channel->CodeToValue(std::numeric_limits<std::int32_t>::min());
        const double fromHighest = channel->CodeToValue(std::numeric_limits<std::int32_t>::max());
        // A space goes before a nonempty unit only, so no blank trails the upper limit.
        const std::string unit = channel->GetUnit().empty() ? "" : " " + channel->GetUnit();
        message +=
            FormatText("Значения канала «%s» выходят за пределы от %0.4f до %0.4f%s и ограничены ими.\n",
                       channel->GetName().c_str(), std::min(fromLowest, fromHighest),
                       std::max(fromLowest, fromHighest), unit.c_str());
    }
    return message + "Увеличьте цену единицы кода.";
}
