#pragma once

// The sizes the user sets for a fresh data.rgd in the card format dialog, and the data ring they leave.
// The file is at most kLargestCardFileMegabytes, so that every page offset stays below the 4 GiB that the
// recorder and the readers of the card address.

#include "card/format/RgdPages.h"

#include <cstdint>
#include <optional>
#include <string>

// The capacity of the session header table, one radio button each.
enum class SessionTableSize { Sessions100, Sessions500, Sessions1000 };

std::uint64_t SessionTableBytes(SessionTableSize size);

struct CardFileLayout {
    std::uint32_t FileMegabytes = 0;
    bool BatEnabled = false;
    std::uint32_t BatPages = 0;
    SessionTableSize Sessions = SessionTableSize::Sessions100;
    bool ExtEnabled = false;
    std::uint32_t ExtPages = 0;

    // Checking or unchecking a section's box starts its size afresh at 0.
    void EnableBat(bool enabled);
    void EnableExt(bool enabled);
};

// The file size a volume of totalBytes offers: all of it in whole megabytes, at most the largest file.
std::uint32_t OfferedFileMegabytes(std::uint64_t totalBytes);

// The size a request larger than the volume offers is cut to; nothing when the request fits.
std::optional<std::uint32_t> FileMegabytesCut(std::uint32_t requestedMegabytes, std::uint64_t totalBytes);
// The warning that tells the user the size was cut.
std::string FileSizeCutWarning(std::uint32_t megabytes);

// The pages left to the data ring once the extended section, the session header table, the BAT and the
// header page are taken from the file, in that order; 0 when any of them no longer fits.
std::uint32_t DataRingPages(const CardFileLayout& layout);
