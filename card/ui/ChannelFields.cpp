/*
 * Converts between each per-channel array element type and the three ChannelValue forms, choosing
 * the array with std::visit and the conversion with if constexpr on its element type. Reading
 * gives strings and text fields as text, doubles as numbers, and both integer types as int64.
 * Writing converts back, so a value of the wrong form is stored as zero or as empty text. The
 * field builders use designated initializers, which leaves every member they do not name at its
 * default.
 */
#include "card/ui/ChannelFields.h"

#include "resources/dialogs/DialogIds.h"

#include <type_traits>

namespace {

// Used by both the scale field and the position field.
constexpr unsigned kDisplayDecimals = 2;
constexpr double kDisplayStep = 0.01;

template <typename Element>
ChannelValue ReadElement(const Element& element) {
    // The final branch covers int32 and uint32, both of which widen to int64 without loss.
    if constexpr (std::is_same_v<Element, std::string>)
        return element;
    else if constexpr (std::is_same_v<Element, TextField>)
        return ReadTextField(element);
    else if constexpr (std::is_same_v<Element, double>)
        return element;
    else
        return static_cast<std::int64_t>(element);
}

// A text value gives 0.
double AsNumber(const ChannelValue& value) {
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    return 0;
}

// A double is truncated toward zero, so 2.7 gives 2 and -2.7 gives -2; a text value gives 0.
std::int64_t AsInteger(const ChannelValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto* number = std::get_if<double>(&value))
        return static_cast<std::int64_t>(*number);
    return 0;
}

// A number gives empty text.
std::string AsText(const ChannelValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

} // namespace

ChannelValue ReadChannelValue(const ChannelArray& values, int channel) {
    // The channel index is not checked against the array, so the caller must pass one that lies
    // within it.
    return std::visit([channel](auto* array) { return ReadElement(array[channel]); }, values);
}

void WriteChannelValue(const ChannelArray& values, int channel, const ChannelValue& value) {
    std::visit(
        [&](auto* array) {
            using Element = std::remove_pointer_t<decltype(array)>;
            if constexpr (std::is_same_v<Element, std::string>)
                array[channel] = AsText(value);
            else if constexpr (std::is_same_v<Element, TextField>)
                WriteTextField(array[channel], AsText(value));
            else if constexpr (std::is_same_v<Element, double>)
                array[channel] = AsNumber(value);
            else
                array[channel] = static_cast<Element>(AsInteger(value));
        },
        values);
}

ChannelField ChoiceField(ChannelControl control, int id, ChannelArray values, const char* toolTip) {
    return {.control = control, .id = id, .values = values, .toolTip = toolTip};
}

ChannelField NumberField(int id, int spinId, ChannelArray values, const char* toolTip, unsigned decimals,
                         double step) {
    return {.control = ChannelControl::Number,
            .id = id,
            .values = values,
            .toolTip = toolTip,
            .spinId = spinId,
            .decimals = decimals,
            .step = step};
}

ChannelField TextEditField(int id, ChannelArray values, const char* toolTip, std::size_t maxChars,
                           bool namesListLine) {
    return {.control = ChannelControl::Text,
            .id = id,
            .values = values,
            .toolTip = toolTip,
            .maxChars = maxChars,
            .namesListLine = namesListLine};
}

// Line width and style go first, only when withLineStyles is set. They are followed by the colour,
// the scale, the position, the visibility and the name, in that order.
std::vector<ChannelField> DisplayFields(const DisplaySettingArrays& arrays, bool withLineStyles,
                                        std::size_t nameMaxChars, bool namesListLine) {
    std::vector<ChannelField> fields;
    if (withLineStyles) {
        fields.push_back(
            ChoiceField(ChannelControl::LineWidth, IDC_CHANNEL_PAGE_LINE_WIDTH, arrays.lineWidth));
        fields.push_back(
            ChoiceField(ChannelControl::LineStyle, IDC_CHANNEL_PAGE_LINE_STYLE, arrays.lineType));
    }
    fields.push_back(ChoiceField(ChannelControl::Color, IDC_CHANNEL_PAGE_COLOR, arrays.color));
    fields.push_back(NumberField(IDC_CHANNEL_PAGE_KY, IDC_CHANNEL_PAGE_KY_SPIN, arrays.ky,
                                 "Масштаб графика по оси Y", kDisplayDecimals, kDisplayStep));
    fields.push_back(NumberField(IDC_CHANNEL_PAGE_KSEEK, IDC_CHANNEL_PAGE_KSEEK_SPIN, arrays.kseek,
                                 "Смещение графика по оси Y", kDisplayDecimals, kDisplayStep));
    fields.push_back(ChoiceField(ChannelControl::Visible, IDC_CHANNEL_PAGE_VISIBLE, arrays.visible));
    fields.push_back(
        TextEditField(IDC_CHANNEL_PAGE_NAME, arrays.name, "Название графика", nameMaxChars, namesListLine));
    return fields;
}
