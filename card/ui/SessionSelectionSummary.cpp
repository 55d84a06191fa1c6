/*
 * Compares each selected session's profile id and text flag with those of the first selected
 * session, whose index must lie within both arrays. An empty selection returns the default
 * summary.
 */
#include "card/ui/SessionSelectionSummary.h"

SessionSelectionSummary SummarizeSelection(const std::vector<int>& selected, const std::int32_t* profileIds,
                                           const std::int32_t* textFlags) {
    SessionSelectionSummary summary;
    if (selected.empty())
        return summary;
    const int first = selected.front();
    bool sameProfile = true;
    bool sameTextFlag = true;
    for (const int index : selected) {
        sameProfile = sameProfile && profileIds[index] == profileIds[first];
        // Flags compare as on or off, so flags {2, 1} agree and give CommonTextFlag true.
        sameTextFlag = sameTextFlag && (textFlags[index] != 0) == (textFlags[first] != 0);
    }
    summary.CommonProfileId = sameProfile ? profileIds[first] : 0;
    if (sameTextFlag)
        summary.CommonTextFlag = textFlags[first] != 0;
    return summary;
}
