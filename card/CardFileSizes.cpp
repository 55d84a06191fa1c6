/*
 * Computes the sizes behind the card format dialog: session table bytes, the file size a volume
 * can offer, the warning for a cut size, and the data ring pages left after the other sections.
 */
#include "card/CardFileSizes.h"

#include "card/format/RgdHeader.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint64_t kSessionHeaderBytes = kRgdSessionHeaderPages * kRgdPageSize;

} // namespace

std::uint64_t SessionTableBytes(SessionTableSize size) {
    switch (size) {
    case SessionTableSize::Sessions500:
        return 500 * kSessionHeaderBytes;
    case SessionTableSize::Sessions1000:
        return 1000 * kSessionHeaderBytes;
    case SessionTableSize::Sessions100:
        break;
    }
    // Sessions100, and any value outside the enum, gives 100 headers.
    return 100 * kSessionHeaderBytes;
}

void CardFileLayout::EnableBat(bool enabled) {
    BatEnabled = enabled;
    BatPages = 0;
}

void CardFileLayout::EnableExt(bool enabled) {
    ExtEnabled = enabled;
    ExtPages = 0;
}

std::uint32_t OfferedFileMegabytes(std::uint64_t totalBytes) {
    // Whole megabytes only, capped at the largest card file.
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(totalBytes / kCardMegabyte, kLargestCardFileMegabytes));
}

// Example: a 3.5-megabyte volume offers 3. A request of 4 is cut to 3, and a request of 3 gives
// nothing.
std::optional<std::uint32_t> FileMegabytesCut(std::uint32_t requestedMegabytes, std::uint64_t totalBytes) {
    const std::uint32_t offered = OfferedFileMegabytes(totalBytes);
    if (requestedMegabytes <= offered)
        return std::nullopt;
    return offered;
}

std::string FileSizeCutWarning(std::uint32_t megabytes) {
    char text[96];
    std::snprintf(text, sizeof text, "Максимальный возможный размер файла %u MB", megabytes);
    return text;
}

std::uint32_t DataRingPages(const CardFileLayout& layout) {
    std::uint64_t left = std::uint64_t{layout.FileMegabytes} * kCardMegabyte;
    const std::uint64_t taken[] = {
        std::uint64_t{layout.ExtPages} * kRgdPageSize,
        SessionTableBytes(layout.Sessions),
        std::uint64_t{layout.BatPages} * kRgdPageSize,
        kRgdPageSize,
    };
    // Each section is taken from what is left in order; if any exceeds the rest, the ring gets no
    // pages.
    for (const std::uint64_t bytes : taken) {
        if (bytes > left)
            return 0;
        left -= bytes;
    }
    // Bytes left over after the last whole page are not counted.
    return static_cast<std::uint32_t>(left / kRgdPageSize);
}
