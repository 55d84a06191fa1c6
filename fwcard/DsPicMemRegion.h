#pragma once

// One memory of the target processor — program flash, data EEPROM or configuration — filled from the
// firmware's Intel-HEX image, checked against the window the application may use, and copied out in the
// byte layout of the firmware record.
//
// Addresses are the processor's: an instruction covers two address units, and so does a data EEPROM or
// configuration word, one unit per byte. The HEX image stores every processor word as 4 bytes, so its byte
// address is twice the processor address. Each word's cell holds those 4 bytes as the image has them: for
// program memory the 24-bit instruction, low byte first, and an always-zero fourth byte; for data memory
// the 16-bit word, low byte at the even address, in the cell's low half. An empty cell is FF FF FF 00.

#include "fwcard/Exceptions.h"
#include "fwcard/HexRecord.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fwcard {

// A memory range of the device list: first and last address, and the size in address units.
struct DeviceRange {
    std::int32_t Base = 0;
    std::int32_t End = 0;
    std::int32_t Size = 0;
};

// The first and last address of a run of memory.
struct AddressSpan {
    int First = 0;
    int Last = 0;
};

// The error of a HEX file that holds nothing to load.
EConvertError HexWithoutDataError(const std::string& path);

class TdsPicMemRegion {
public:
    // Cells for range.Base to range.End, empty; nothing loaded yet (lowest and highest -1).
    TdsPicMemRegion(const DeviceRange& range, bool program);

    // Loads the region from the whole HEX file, up to its end-of-file record; data outside the region is
    // skipped, except that a program region keeps aside the span of the data past its end up to the program
    // space end (DataPastEnd). With nothing for the region, lowest and highest are both its base. A file that
    // does not open raises EFileStreamError; a damaged record, a file without any data, or one that ends
    // without its end-of-file record (a download cut short) raises EConvertError.
    void LoadFromHex(const std::string& path);
    // Empties every cell.
    void Clear();

    // The byte at a data address, 0 outside the region.
    std::uint8_t ByteAt(int address) const;
    // The low half of the address's cell, 0 outside the region.
    std::uint16_t WordAt(int address) const;
    // Set the low or high half of the address's cell; nothing outside the region.
    void SetLowWord(int address, std::uint16_t value);
    void SetHighWord(int address, std::uint16_t value);

    // The window the loaded data must lie in.
    void SetAppBase(std::uint32_t address);
    void SetAppEnd(std::uint32_t address);
    // Program memory only: the last address of the program space that belongs to no other region (the
    // address before the data EEPROM). Program data between the region's end and it has nowhere to go on
    // the processor, so the load keeps its span and the window check refuses it rather than let it be
    // dropped. It is the region's end until set.
    void SetProgramSpaceEnd(int address);
    // The span of the program data the file holds past the region's end, up to the program space end; nothing
    // when there is none.
    std::optional<AddressSpan> DataPastEnd() const { return m_dataPastEnd; }

    // Address units from lowest to highest, 0 when nothing is loaded.
    int UsedUnits() const;
    // The bytes the image takes in the firmware record: 3 per instruction, 1 per data address unit.
    int ImageBytes() const;
    // Raises ENotInWindow, naming the region by name, when program data lies past the region's end or the
    // loaded words do not lie in the application window. A region with nothing loaded passes.
    void CheckWindow(const std::string& name) const;
    // Copies the image of the addresses first to last into buffer, at most its size, and returns the bytes
    // copied: for program memory the 4-byte cell of every instruction, for data memory one byte per address.
    std::size_t CopyImage(std::span<std::uint8_t> buffer, int first, int last) const;
    // The target of the two-word jump the processor executes after reset: bits 0 to 15 from the low word of
    // the instruction at 0, bits 16 to 23 from the low byte of the instruction at 2. 0 for data memory and
    // for program memory that does not start at 0.
    std::uint32_t EntryAddress() const;

    int Lowest() const { return m_lowest; }
    int Highest() const { return m_highest; }

private:
    // The first byte of the address's cell, or null outside the region.
    std::uint8_t* CellAt(int address);
    const std::uint8_t* CellAt(int address) const;
    // Stores the whole 4-byte groups of a data record that starts at byteAddress of the HEX image.
    void LoadDataRecord(const HexRecord& record, std::int64_t byteAddress);

    bool m_program;
    int m_base;
    int m_end;
    int m_programSpaceEnd;
    std::uint32_t m_appBase = 0;
    std::uint32_t m_appEnd = 0;
    std::vector<std::uint8_t> m_cells;
    int m_lowest = -1;
    int m_highest = -1;
    std::optional<AddressSpan> m_dataPastEnd;
};

} // namespace fwcard
