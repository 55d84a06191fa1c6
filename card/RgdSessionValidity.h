#pragma once

// The checks a session header must pass before its session is converted. The survey lists entries
// without them; the converter refuses a faulty entry and the rest of the card stays usable.

#include "card/RgdSessionHeader.h"

enum class RgdSessionFault {
    None,
    NoSessionId,
    NoDeviceId,
    TooManyAnalogChannels, // more than the 32 descriptor and name slots
    TooManyDigitalChannels,
    NoChannels,
    BadPeriod, // zero or negative
    BadStartTime,
    BadUnitCode,
    BadExponent,
    ZeroRangeOrNominal,
    ValueOutOfRange, // -32768 has no positive counterpart
    BadWidth,
};

// The first fault of a header, or None. Only the descriptors of the first AnalogCount channels are looked
// at, and none when the counts exceed the slots.
RgdSessionFault CheckRgdSessionHeader(const RgdSessionHeader& header);
