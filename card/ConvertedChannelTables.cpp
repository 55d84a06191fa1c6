/*
 * Fills the analog and digital settings blocks of a converted session. With a profile, every slot
 * is copied from it; without one, only recorded slots are filled, from the header's descriptors
 * and names with default settings. Analog gain and offset come from the profile's measuring chain
 * through ProfileScale, falling back to DescriptorScale, which spreads a descriptor's range over
 * the codes of its width.
 */
#include "card/ConvertedChannelTables.h"

#include "card/ProfileDefaults.h"
#include "card/RgdUnitNames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// Capping at kAnalogSlots keeps a header count larger than the table from indexing past it.
int RecordedAnalogSlots(const RgdSessionHeader& header) {
    return std::min<int>(header.AnalogCount, kAnalogSlots);
}

int RecordedDigitalSlots(const RgdSessionHeader& header) {
    return std::min<int>(header.DigitalCount, kDigitalSlots);
}

// The chain sensor -> module -> ADC of a profile channel; nothing when it has no usable scale: a zero in the
// chain, a zero sensor input (which would flatten every sample to 0) or a scale that is not finite.
std::optional<ChannelScale> ProfileScale(const ProfileRecord& profile, int slot) {
    // Gain is DIn / (KADC·KModule·DOut) and offset is -(DSeek·DIn/DOut). Example: KADC 2, KModule
    // 1 and DOut 4 give chain 8; DIn 8 gives gain 1; DSeek 0.5 gives offset -1.
    const double chain = profile.KADC * profile.AChKModule[slot] * profile.AChDOut[slot];
    if (chain == 0 || profile.AChDIn[slot] == 0)
        return std::nullopt;
    const ChannelScale scale{profile.AChDIn[slot] / chain,
                             -(profile.AChDSeek[slot] * profile.AChDIn[slot] / profile.AChDOut[slot])};
    // Even with non-zero factors, the divisions can still overflow to infinity or give NaN, so
    // finiteness is checked afterwards.
    if (!std::isfinite(scale.Gain) || !std::isfinite(scale.Offset))
        return std::nullopt;
    return scale;
}

void FillAnalogFromProfile(AnalogSettingsBlock& table, const RgdSessionHeader& header,
                           const ProfileRecord& profile) {
    for (int i = 0; i < kAnalogSlots; ++i) {
        table.LineWidth[i] = profile.AChLineWidth[i];
        table.LineType[i] = profile.AChLineType[i];
        table.Color[i] = static_cast<std::int32_t>(profile.AChColor[i]);
        table.KY[i] = profile.AChKY[i];
        table.KSeek[i] = profile.AChKSeek[i];
        table.Visible[i] = profile.AChVisible[i];
        table.Nominal[i] = profile.AChNominal[i];
        // An unrecorded slot without a usable profile scale gets the zero scale ChannelScale{}.
        const ChannelScale scale =
            ProfileScale(profile, i)
                .value_or(i < RecordedAnalogSlots(header) ? DescriptorScale(header.Analog[i])
                                                          : ChannelScale{});
        table.Gain[i] = scale.Gain;
        table.Offset[i] = scale.Offset;
        WriteTextField(table.Name[i], profile.AChName[i]);
        WriteTextField(table.Unit[i], profile.AChUnit[i]);
    }
}

void FillAnalogFromDescriptors(AnalogSettingsBlock& table, const RgdSessionHeader& header) {
    for (int i = 0; i < RecordedAnalogSlots(header); ++i) {
        const RgdChannelDescriptor& descriptor = header.Analog[i];
        table.LineWidth[i] = DefaultAChLineWidth();
        table.LineType[i] = DefaultAChLineType();
        table.Color[i] = static_cast<std::int32_t>(DefaultAChColor(i));
        table.KY[i] = DefaultAChKY();
        table.KSeek[i] = DefaultAChKSeek();
        table.Visible[i] = DefaultAChVisible(i);
        // Nominal is scaled by 10^Exponent like the range: nominal 5 with exponent -3 gives 0.005.
        table.Nominal[i] = descriptor.Nominal * std::pow(10.0, descriptor.Exponent);
        const ChannelScale scale = DescriptorScale(descriptor);
        table.Gain[i] = scale.Gain;
        table.Offset[i] = scale.Offset;
        WriteTextField(table.Name[i], header.AnalogNames[i]);
        // The header check refuses a unit code outside the table; the bound keeps the lookup safe by itself.
        WriteTextField(table.Unit[i],
                       descriptor.UnitCode < kRgdUnitCount ? g_astrUnitNames[descriptor.UnitCode] : "");
    }
}

} // namespace

ChannelScale DescriptorScale(const RgdChannelDescriptor& descriptor) {
    const double scale = std::pow(10.0, descriptor.Exponent);
    const double high = descriptor.RangeHigh * scale;
    const double low = descriptor.RangeLow * scale;
    // The sign of Width picks the coding: positive means unsigned codes, negative means two's
    // complement. Its magnitude gives 2^|Width| codes.
    const double codes = std::ldexp(1.0, std::abs(descriptor.Width));
    if (descriptor.Width > 0)
        return {(high - low) / (codes - 1), low};
    // Here code 0 maps to the midpoint of the range. Example: Width -8, range -127..127, Exponent
    // 0 gives 256 codes, so gain 254/254 = 1 and offset 0.
    return {(high - low) / (codes - 2), (descriptor.RangeLow + descriptor.RangeHigh) * scale * 0.5};
}

std::unique_ptr<AnalogSettingsBlock> ConvertedAnalogSettings(const RgdSessionHeader& header,
                                                             const ProfileRecord* profile) {
    auto table = std::make_unique<AnalogSettingsBlock>();
    if (profile)
        FillAnalogFromProfile(*table, header, *profile);
    else
        FillAnalogFromDescriptors(*table, header);
    return table;
}

std::unique_ptr<DigitalSettingsBlock> ConvertedDigitalSettings(const RgdSessionHeader& header,
                                                               const ProfileRecord* profile) {
    auto table = std::make_unique<DigitalSettingsBlock>();
    // With a profile, every digital slot is copied whatever DigitalCount says, and all of them
    // share the single gain KDigital.
    if (profile) {
        for (int j = 0; j < kDigitalSlots; ++j) {
            table->LineWidth[j] = profile->BChLineWidth[j];
            table->LineType[j] = profile->BChLineType[j];
            table->Color[j] = static_cast<std::int32_t>(profile->BChColor[j]);
            table->KY[j] = profile->BChKY[j];
            table->KSeek[j] = profile->BChKSeek[j];
            table->Visible[j] = profile->BChVisible[j];
            WriteTextField(table->Name[j], profile->BChName[j]);
            table->Gain[j] = profile->KDigital;
        }
        return table;
    }
    // Slots at or above the recorded count keep the value-initialized contents that make_unique
    // gave them.
    for (int j = 0; j < RecordedDigitalSlots(header); ++j) {
        table->LineWidth[j] = DefaultBChLineWidth();
        table->LineType[j] = DefaultBChLineType();
        table->Color[j] = static_cast<std::int32_t>(DefaultBChColor(j));
        table->KY[j] = DefaultBChKY();
        table->KSeek[j] = DefaultBChKSeek(j);
        table->Visible[j] = DefaultBChVisible();
        WriteTextField(table->Name[j], header.DigitalNames[j]);
        table->Gain[j] = DefaultKDigital();
    }
    return table;
}
