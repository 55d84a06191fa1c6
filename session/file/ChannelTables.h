#pragma once

// What the analog and the digital block share in building themselves over a session pair: the checks of
// their inputs, reading their channel table from the .gv header, and the table operations.

#include "platform/core/FileMapping.h"
#include "platform/core/Types.h"
#include "session/file/SessionHeader.h"

#include <cstdint>
#include <cstring>
#include <memory>

// A block is built only over a header of a known version and both files, mapped and not empty.
inline bool CanBuildBlock(const CSessionHeader* header, const platform::FileMapping* gvMapping,
                          std::uint64_t gvSize, const platform::FileMapping* extMapping,
                          std::uint64_t extSize) {
    return header && header->GetVersion() >= kGv1x && header->GetVersion() <= kGv3x && gvMapping &&
           extMapping && gvSize != 0 && extSize != 0;
}

// The channel table at tableOffset of the .gv, or none when the start of the file cannot be mapped.
template <typename Table>
std::unique_ptr<Table> ReadChannelTable(const platform::FileMapping& gvMapping, std::int64_t tableOffset) {
    const platform::MappedView start =
        gvMapping.Map(0, static_cast<std::uint64_t>(tableOffset) + sizeof(Table));
    if (!start)
        return nullptr;
    auto table = std::make_unique<Table>();
    std::memcpy(table.get(), start.Data() + tableOffset, sizeof(Table));
    return table;
}

template <typename Settings, typename Table>
BOOL LoadChannelTable(Settings& settings, const Table* table) {
    if (!table)
        return FALSE;
    settings.Load(*table);
    return TRUE;
}

template <typename Settings, typename Table>
BOOL StoreChannelTable(const Settings& settings, Table* table) {
    if (!table)
        return FALSE;
    settings.Store(*table);
    return TRUE;
}
