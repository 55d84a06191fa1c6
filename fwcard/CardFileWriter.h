#pragma once

// The fresh data.rgd the card format writes into the card's root: the header page, then zero pages only.
//
// The format form lays the file out from what the user chose, before anything touches the card, and runs the
// writer, which hands control back once the header page is written and then every 1,000 pages through a
// progress callback: there the form shows how far it got and lets the user's stop request through.

#include "card/format/RgdHeader.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fwcard {

// The items of the form's session count box, in order.
inline constexpr std::array<std::string_view, 5> kSessionCountItems = {"50", "100", "500", "1000",
                                                                       "Максимальное число сессий"};

// The sessions of the item at index: the last item means 1,000 sessions, the most the viewer's survey holds.
// Nothing for an index outside the list (a text typed into the box).
std::optional<std::uint32_t> SessionCapacityOfItem(int index);

// What the user chose for the card, and what the card has room for.
struct CardFileRequest {
    std::uint64_t FileMegabytes = 0;
    // Bytes of the card's volume free to the caller.
    std::uint64_t FreeBytes = 0;
    std::uint32_t SessionCapacity = 0;
    std::uint64_t ExtMegabytes = 0;
};

enum class CardFileOutcome {
    Completed,
    // Stopped at the user's request; the file was deleted.
    Stopped,
};

class CardFileWriter {
public:
    // The largest file size that is always laid out, whatever the card's free space: a smaller request is
    // taken as it is, and the free bytes that stand in for a larger one are then fewer than 4 GiB.
    static constexpr std::uint64_t kLargestFileMegabytes = kLargestCardFileMegabytes;

    // Told the pages written after the header page so far: 0 once the header page is written, then the count
    // after every step of kFreshCardFilePagesPerStep pages and after the last one.
    using ProgressCallback = std::function<void(std::uint64_t pagesWritten)>;

    // Lays the file out: the requested size when it is below the free megabytes, else all the free bytes;
    // sections back to back after the header page, the data ring taking the rest. Throws ErgdException when
    // the file would reach 4 GiB (the recorder addresses its pages by 32-bit byte offsets), or when the
    // session header table and the extended section leave no page for the data ring.
    explicit CardFileWriter(const CardFileRequest& request);

    // The pages after the header page.
    std::uint64_t DataPages() const { return m_dataPages; }
    std::uint64_t FileBytes() const { return (m_dataPages + 1) * kRgdPageSize; }
    const RgdHeader& Header() const { return m_header; }

    // Creates the file at path (emptying an existing one) and writes the header page and the zero pages
    // through the card format's writer, testing stopRequested before every step of kFreshCardFilePagesPerStep
    // pages and telling progress (when given) as above, and completes once the card holds them. On a stop the
    // file is closed and deleted. Throws EFileStreamError when the file cannot be created, written or closed;
    // a file created is then deleted.
    CardFileOutcome Write(const std::string& path, const std::atomic<bool>& stopRequested,
                          const ProgressCallback& progress) const;

private:
    std::uint64_t m_dataPages = 0;
    RgdHeader m_header;
};

} // namespace fwcard
