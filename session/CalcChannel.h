#pragma once

// A channel derived sample by sample from channels of the open session by one of the formulas of
// CalcChannelType. The document keeps a fixed table of them for its whole life and hands each the open
// session; this is the definition part: the fields, their accessors and the copy to and from the plain
// record.

#include "platform/core/Types.h"
#include "session/CalcChannelRecord.h"

#include <string>
#include <string_view>
#include <type_traits>

class CSessionData;

// Text fields are set from any text; every other field by value.
template <typename Field>
using CalcFieldParam = std::conditional_t<std::is_same_v<Field, std::string>, std::string_view, Field>;

class CCalcChannel {
public:
    // The session whose channels it reads, not owned; none while no session is open.
    void SetSession(const CSessionData* session) { m_session = session; }
    const CSessionData* GetSession() const { return m_session; }

    // One setter and one getter per field; values are stored and answered unchanged and unchecked.
#define TAVIK_CALC_CHANNEL_ACCESSORS(ChannelType, RecordType, Name)                                          \
    void Set##Name(CalcFieldParam<ChannelType> value) {                                                      \
        m_##Name = value;                                                                                    \
    }                                                                                                        \
    ChannelType Get##Name() const {                                                                          \
        return m_##Name;                                                                                     \
    }
    TAVIK_CALC_CHANNEL_FIELDS(TAVIK_CALC_CHANNEL_ACCESSORS)
#undef TAVIK_CALC_CHANNEL_ACCESSORS

    // Every field of the definition, from or into a record; the name and unit go through the record's
    // 48-character text fields. The session is left as it is. FALSE for a null record.
    BOOL SetRecord(const CalcChannelRecord* record);
    BOOL GetRecord(CalcChannelRecord* record) const;

private:
    const CSessionData* m_session = nullptr;
#define TAVIK_CALC_CHANNEL_MEMBER(ChannelType, RecordType, Name) ChannelType m_##Name{};
    TAVIK_CALC_CHANNEL_FIELDS(TAVIK_CALC_CHANNEL_MEMBER)
#undef TAVIK_CALC_CHANNEL_MEMBER
};

// The definition every channel starts with and returns to when the session closes: type kCalcNone, every
// number 0, no name or unit. FALSE for a null record.
BOOL GetEmptyCalcChannelRecord(CalcChannelRecord* record);

// The definition every channel gets when a session opens and a new channel starts from: a copy of analog
// channel 0 with its display settings, calibration, name and unit, 20 ms periods, and for the other formulas
// the channel's nominal with a resolution of 0.0001, unit factors and a 50 Hz base frequency. Without a
// session (or without analog channel 0) what would be read from channel 0 is 0 or empty. FALSE for a null
// record.
BOOL GetDefaultCalcChannelRecord(const CSessionData* session, CalcChannelRecord* record);
