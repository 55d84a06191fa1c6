#pragma once

// The display settings every channel block keeps per slot, loaded from and stored into the channel tables of
// a .gv header. The first version's tables have no pen width or style: such a load gives every curve a thin
// solid line, and such a store leaves them out.

#include "platform/core/Types.h"
#include "session/file/SessionFileFormat.h"
#include "session/file/SlotTable.h"

#include <string>

template <int Slots>
struct ChannelSettings {
    SlotTable<int, Slots> LineWidth;
    SlotTable<int, Slots> LineType;
    SlotTable<COLORREF, Slots> Color;
    SlotTable<double, Slots> KY;
    SlotTable<double, Slots> KSeek;
    SlotTable<int, Slots> Visible;
    SlotTable<double, Slots> Gain;
    SlotTable<std::string, Slots> Name;

    void Clear() { *this = ChannelSettings(); }

    template <typename Table>
    void Load(const Table& table) {
        for (int slot = 0; slot < Slots; ++slot) {
            if constexpr (requires { table.LineWidth; }) {
                LineWidth[slot] = table.LineWidth[slot];
                LineType[slot] = table.LineType[slot];
            } else {
                LineWidth[slot] = 1;
                LineType[slot] = 0;
            }
            Color[slot] = static_cast<COLORREF>(table.Color[slot]);
            KY[slot] = table.KY[slot];
            KSeek[slot] = table.KSeek[slot];
            Visible[slot] = table.Visible[slot];
            Gain[slot] = table.Gain[slot];
            Name[slot] = ReadTextField(table.Name[slot]);
        }
    }

    template <typename Table>
    void Store(Table& table) const {
        for (int slot = 0; slot < Slots; ++slot) {
            if constexpr (requires { table.LineWidth; }) {
                table.LineWidth[slot] = LineWidth[slot];
                table.LineType[slot] = LineType[slot];
            }
            table.Color[slot] = static_cast<std::int32_t>(Color[slot]);
            table.KY[slot] = KY[slot];
            table.KSeek[slot] = KSeek[slot];
            table.Visible[slot] = Visible[slot];
            table.Gain[slot] = Gain[slot];
            WriteTextField(table.Name[slot], Name[slot]);
        }
    }
};

// The analog block adds the calibration and the unit.
struct AnalogChannelSettings : ChannelSettings<kAnalogSlots> {
    SlotTable<double, kAnalogSlots> Nominal;
    SlotTable<double, kAnalogSlots> Offset;
    SlotTable<std::string, kAnalogSlots> Unit;

    void Clear() { *this = AnalogChannelSettings(); }

    template <typename Table>
    void Load(const Table& table) {
        ChannelSettings::Load(table);
        for (int slot = 0; slot < kAnalogSlots; ++slot) {
            Nominal[slot] = table.Nominal[slot];
            Offset[slot] = table.Offset[slot];
            Unit[slot] = ReadTextField(table.Unit[slot]);
        }
    }

    template <typename Table>
    void Store(Table& table) const {
        ChannelSettings::Store(table);
        for (int slot = 0; slot < kAnalogSlots; ++slot) {
            table.Nominal[slot] = Nominal[slot];
            table.Offset[slot] = Offset[slot];
            WriteTextField(table.Unit[slot], Unit[slot]);
        }
    }
};
