/*
 * Builds the section sizes of a card file from the layout, refusing layouts whose file would be
 * cut to fit the volume or whose sections leave no data page.
 */
#include "card/CardFileJob.h"

#include "card/format/RgdHeader.h"

std::optional<CreateDataFileJob> CardFileJob(const CardFileLayout& layout, std::uint64_t volumeTotalBytes,
                                             const std::string& path) {
    // A cut value means the requested size exceeds what the volume allows, so any cut means no
    // job.
    if (FileMegabytesCut(layout.FileMegabytes, volumeTotalBytes))
        return std::nullopt;
    const std::uint32_t dataPages = DataRingPages(layout);
    if (dataPages == 0)
        return std::nullopt;
    CreateDataFileJob job;
    job.Path = path;
    job.FileBytes = std::uint64_t{layout.FileMegabytes} * kCardMegabyte;
    job.BatBytes = std::uint64_t{layout.BatPages} * kRgdPageSize;
    job.ShtBytes = SessionTableBytes(layout.Sessions);
    job.ExtBytes = std::uint64_t{layout.ExtPages} * kRgdPageSize;
    job.DatBytes = std::uint64_t{dataPages} * kRgdPageSize;
    return job;
}
