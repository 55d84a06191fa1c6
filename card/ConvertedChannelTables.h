#pragma once

// The channel tables of a converted session: from the channel profile the dialog loaded for it, or, without
// one, from the session header's channel descriptors and names and the settings of a new profile.

#include "card/ProfileRecords.h"
#include "card/RgdSessionHeader.h"
#include "session/file/SessionFileFormat.h"

#include <memory>

// Physical value = Gain · code + Offset.
struct ChannelScale {
    double Gain = 0;
    double Offset = 0;
};

// The scale of a descriptor: its range spread over the codes of its width (2^w - 1 steps for unsigned codes,
// 2^w - 2 for two's-complement ones, which are symmetric about zero), its values scaled by 10^Exponent.
ChannelScale DescriptorScale(const RgdChannelDescriptor& descriptor);

// The analog table: every slot from the profile when there is one, else the recorded channels (slots below
// AnalogCount) from their descriptors and the rest left zero. A profile channel whose measuring chain gives
// no usable scale (a zero ADC or module coefficient, sensor input or sensor output, or a scale that is not
// finite) takes its descriptor's scale when it is recorded, and 0 when it is not.
std::unique_ptr<AnalogSettingsBlock> ConvertedAnalogSettings(const RgdSessionHeader& header,
                                                             const ProfileRecord* profile);
// The digital table: every slot from the profile when there is one, else the recorded channels (slots below
// DigitalCount) with the settings of a new profile and their recorded names, the rest left zero.
std::unique_ptr<DigitalSettingsBlock> ConvertedDigitalSettings(const RgdSessionHeader& header,
                                                               const ProfileRecord* profile);
