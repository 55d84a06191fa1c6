#pragma once

// The channel settings a multi-selection channel page edits, as a table of fields: each names the control
// that shows it, how that control shows it, and the array of per-channel values behind it. The profile
// record and the session's channel tables keep the same settings in different types (COLORREF or int32
// colours, strings or 51-byte 1251 fields for texts); a field reads and writes either through one value
// form, so the page itself knows neither.

#include "session/file/SessionFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// How a field's control shows and reports its value.
enum class ChannelControl { LineWidth, LineStyle, Color, Visible, Module, Number, Text };

// One channel's value of a field: integers (widths, styles, colours, visibility), numbers, texts.
using ChannelValue = std::variant<std::int64_t, double, std::string>;

// The per-channel array a field edits, indexed by channel.
using ChannelArray = std::variant<std::int32_t*, std::uint32_t*, double*, std::string*, TextField*>;

struct ChannelField {
    ChannelControl control = ChannelControl::Text;
    int id = 0;
    ChannelArray values;
    const char* toolTip = "";
    // Number edits: their spin button, decimals and step.
    int spinId = 0;
    unsigned decimals = 0;
    double step = 0;
    // Text edits: the longest text stored (0: no limit), and whether the text is also the channel's line in
    // the list.
    std::size_t maxChars = 0;
    bool namesListLine = false;
};

ChannelValue ReadChannelValue(const ChannelArray& values, int channel);
// Stores value (converted to the array's type) as the channel's.
void WriteChannelValue(const ChannelArray& values, int channel, const ChannelValue& value);

// The fields of the combo boxes, the colour button and the check box.
ChannelField ChoiceField(ChannelControl control, int id, ChannelArray values, const char* toolTip = "");
ChannelField NumberField(int id, int spinId, ChannelArray values, const char* toolTip, unsigned decimals,
                         double step);
ChannelField TextEditField(int id, ChannelArray values, const char* toolTip, std::size_t maxChars = 0,
                           bool namesListLine = false);

// The per-channel arrays of the settings that every channel page shows.
struct DisplaySettingArrays {
    ChannelArray lineWidth;
    ChannelArray lineType;
    ChannelArray color;
    ChannelArray ky;
    ChannelArray kseek;
    ChannelArray visible;
    ChannelArray name;
};

// Their fields: the line width and style only withLineStyles, the colour, the scale and position with two
// decimals, the visibility, and the name, cut to nameMaxChars (0: not cut) and, with namesListLine, shown as
// the channel's line in the list.
std::vector<ChannelField> DisplayFields(const DisplaySettingArrays& arrays, bool withLineStyles,
                                        std::size_t nameMaxChars = 0, bool namesListLine = false);
