#pragma once

// What the conversion dialog shows for several sessions selected at once: the profile they share, and
// their text-table flag when they agree on it.

#include <cstdint>
#include <optional>
#include <vector>

struct SessionSelectionSummary {
    // The profile id every selected session has; 0 (no profile) when they differ.
    std::int32_t CommonProfileId = 0;
    // Whether every selected session is marked for a text table, or every one is not; nothing when they
    // differ.
    std::optional<bool> CommonTextFlag;
};

// The summary of the sessions at the list indices selected (at least one), from the per-session choices.
SessionSelectionSummary SummarizeSelection(const std::vector<int>& selected, const std::int32_t* profileIds,
                                           const std::int32_t* textFlags);
