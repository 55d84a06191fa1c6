#pragma once

// What the card format dialog hands the card file writer, from the sizes the user set: the file and each
// section in bytes, the data ring being what the sections leave.

#include "card/CardFileSizes.h"
#include "card/CreateDataFile.h"

#include <cstdint>
#include <optional>
#include <string>

// The job for the data file at path on a volume of volumeTotalBytes; nothing when the layout cannot make a
// card file there: a file larger than the volume or than the largest card file, or sections that leave the
// data ring no page. The job's dialog is left for the caller to set.
std::optional<CreateDataFileJob> CardFileJob(const CardFileLayout& layout, std::uint64_t volumeTotalBytes,
                                             const std::string& path);
