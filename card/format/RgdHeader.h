#pragma once

// The header page (page 0) of data.rgd: the signature and where the four sections lie. A section's start
// is counted in pages from the page after the header, so a section starting at s begins on absolute page
// s + 1.

#include "card/format/RgdPages.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

inline constexpr std::size_t kRgdSignatureSize = 8;
inline constexpr char kRgdSignature[kRgdSignatureSize + 1] = "TAVIK-3X";
inline constexpr std::uint64_t kRgdSessionHeaderPages = 4;

using RgdPage = std::array<std::uint8_t, kRgdPageSize>;

// The numbers in the order the header page holds them, from offset 12.
struct RgdHeader {
    // As RgdPageCount says; no reader relies on it.
    std::uint32_t PageCount = 0;
    std::uint32_t BatStart = 0;
    std::uint32_t BatPages = 0;
    std::uint32_t ShtStart = 0;
    std::uint32_t ShtPages = 0;
    std::uint32_t ExtStart = 0;
    std::uint32_t ExtPages = 0;
    std::uint32_t DatStart = 0;
    std::uint32_t DatPages = 0;
};

// What a fresh card file's PageCount counts: the two programs' formats count it differently.
enum class RgdPageCount {
    // Every page of the file, the header page included: the viewer's card format.
    WholeFile,
    // The pages after the header page: the card writer's.
    AfterHeaderPage,
};

// The header of a data file, or nothing when the page is not one: wrong signature, or no session header
// table or no data ring. The two fixed bytes are not checked.
std::optional<RgdHeader> DecodeRgdHeader(const std::uint8_t* page);
// True when the page carries the signature, the uint16 0 at offset 8 and the fixed bytes 1 and 4: the only
// header pages the card writer appends firmware records behind.
bool HasRgdHeaderMarks(const RgdPage& page);
// The section numbers of a header page, whether or not the page passes either check above.
RgdHeader DecodeRgdHeaderFields(const RgdPage& page);
// The full page as the card format writes it: signature, the fixed bytes 1 and 4, the numbers, 32 zero
// bytes and an 0xFF tail.
RgdPage EncodeRgdHeader(const RgdHeader& header);

// The sections laid out back to back after the header for a file of fileBytes bytes; every size is in
// bytes and a whole number of pages. The data ring takes the rest of the file.
RgdHeader LayOutRgdHeader(std::uint64_t fileBytes, std::uint64_t batBytes, std::uint32_t sessionCapacity,
                          std::uint64_t extBytes, RgdPageCount pageCount);

// The pages the header lays out, its own page included: up to the last page of the section that reaches
// furthest (the data ring, where the sections lie back to back). A whole card file holds at least these.
std::uint64_t RgdLaidOutPages(const RgdHeader& header);

std::uint32_t RgdSessionCapacity(const RgdHeader& header);
// The byte offset of session header table entry i.
std::uint64_t RgdSessionHeaderOffset(const RgdHeader& header, std::uint32_t entry);
// The absolute page of data ring page q (0-based within the ring).
std::uint64_t RgdRingPage(const RgdHeader& header, std::uint64_t ringIndex);
// The absolute page after an absolute page of the ring, wrapping from the last to the first.
std::uint64_t RgdNextRingPage(const RgdHeader& header, std::uint64_t absolutePage);
