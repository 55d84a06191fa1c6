/*
 * Holds one open session: its header, its analog and digital channel blocks read through the .gv
 * and .ext mappings, the visible range in sample indices and the active channel number. The
 * constructor builds the header, checks the channel counts, creates both blocks and then fills
 * their summary levels in one pass over the .ext records, split into parts read on threads. Any
 * failure on the way leaves the blocks null or closed, and then each accessor answers FALSE, 0 or
 * an empty value. SlotOf turns a channel number into a block and a slot, and the Property
 * templates use it to send each getter and setter to the right block by member pointer.
 */
#include "session/samples/SessionData.h"

#include "session/samples/SampleIndex.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

// A run of .ext records: first .. end - 1.
struct RecordRun {
    // The first record of the run; end is one past its last record.
    std::int64_t first = 0;
    std::int64_t end = 0;
};

// The parts the levels' records are read in: one per processor, up to four, each of whole level-10000
// entries (100 records) and worth a thread (4 MiB of records at least); a short .ext is one part.
std::vector<RecordRun> PartsOfSummaryRecords(std::int64_t records, std::int64_t recordSize) {
    // A part must hold at least 4 MiB of records before it earns a thread of its own.
    constexpr std::int64_t kMinPartBytes = std::int64_t{4} << 20;
    constexpr std::int64_t kRecordsPerEntry = 100;
    // hardware_concurrency may answer 0, and the clamp turns that into one part.
    const std::int64_t processors = std::clamp<std::int64_t>(std::thread::hardware_concurrency(), 1, 4);
    // Counts how many whole 4 MiB parts the records fill. For example, 1,000,000 records of 40
    // bytes make 40,000,000 bytes, and 40,000,000 / 4,194,304 is 9.
    const std::int64_t worth = recordSize > 0 ? records * recordSize / kMinPartBytes : 0;
    // With 8 processors and the example above, min(4, 9) gives 4 parts. The upper bound records /
    // 100 stops a part from being smaller than one entry, and for fewer than 100 records that
    // bound is 1.
    const std::int64_t count = std::clamp<std::int64_t>(
        std::min(processors, worth), 1, std::max<std::int64_t>(1, records / kRecordsPerEntry));
    std::vector<RecordRun> parts;
    std::int64_t first = 0;
    for (std::int64_t part = 1; part <= count; ++part) {
        // Every boundary except the last falls on a multiple of 100 records. For 1,000,050 records
        // in 4 parts the ends are 250,000, 500,000, 750,000 and 1,000,050, so the last part also
        // takes the tail that does not fill a whole entry.
        const std::int64_t end =
            part == count ? records : records / kRecordsPerEntry * part / count * kRecordsPerEntry;
        parts.push_back({first, end});
        first = end;
    }
    return parts;
}

} // namespace

CSessionData::CSessionData(int version, const platform::FileMapping* gvMapping, std::uint64_t gvSize,
                           const platform::FileMapping* extMapping, std::uint64_t extSize) {
    // An unknown version or a missing mapping returns with m_header, m_analog and m_digital still
    // null, so the session counts as closed.
    if (version < kGv1x || version > kGv3x || !gvMapping || !extMapping)
        return;
    // Catches a bad_alloc from any step, including the vectors that BuildSummaryLevels allocates
    // on this thread.
    try {
        m_header = std::make_unique<CSessionHeader>(version, gvMapping, gvSize);
        // Counts beyond the slots would address channels the blocks cannot hold: such a session is unusable.
        if (!m_header->ChannelCountsFit()) {
            Close();
            return;
        }
        // Both blocks have to exist before BuildSummaryLevels runs, because it fills their
        // m_levels directly.
        m_analog = std::make_unique<CAnalogChannelData>(m_header.get(), gvMapping, gvSize, extMapping,
                                                        extSize, LevelBuild::Shared);
        m_digital = std::make_unique<CDigitalChannelData>(m_header.get(), gvMapping, gvSize, extMapping,
                                                          extSize, LevelBuild::Shared);
        BuildSummaryLevels(*extMapping);
    } catch (const std::bad_alloc&) {
        Close();
        return;
    }
    // The visible range and the active channel are set only once the whole build has succeeded.
    // The range starts out covering the whole recording.
    m_viewStart = 0;
    m_viewEnd = static_cast<double>(m_header->GetSampleCount() - 1);
    m_activeChannel = 0;
}

// Both blocks take their pairs from the same .ext records, so one read of the file builds the levels of both.
// A long .ext is read in parts on several threads at once (a session of a billion samples has 3.8 GB of
// records): each part is a run of whole level-10000 entries, so no entry is folded by two threads.
void CSessionData::BuildSummaryLevels(const platform::FileMapping& ext) {
    auto& analog = m_analog->m_levels;
    auto& digital = m_digital->m_levels;
    using AnalogFolds = std::remove_reference_t<decltype(analog)>::EntryFolds;
    using DigitalFolds = std::remove_reference_t<decltype(digital)>::EntryFolds;
    const std::int64_t recordSize = GetExtRecordSize();
    // Reads as many records as the hungrier of the two levels asks for, so that one pass serves
    // both.
    const std::vector<RecordRun> parts =
        PartsOfSummaryRecords(std::max(analog.RecordsToRead(), digital.RecordsToRead()), recordSize);
    // Atomic because every part, on any thread, may set it.
    std::atomic<bool> failed = false;
    // Reads the records of one part and passes each batch to both levels, which fold it into the
    // fold buffers given here. An exception must not escape a jthread, since that ends the
    // program. So both a read that returns false and a bad_alloc are recorded in failed instead.
    const auto readPart = [&](const RecordRun& part, AnalogFolds& analogFolds, DigitalFolds& digitalFolds) {
        try {
            if (!ReadSummaryRecords(ext, ExtHeaderSize(GetVersion()), recordSize, part.first, part.end,
                                    [&](std::int64_t first, const std::uint8_t* records, std::int64_t count) {
                                        analog.AddRecords(analogFolds, first, records, count);
                                        digital.AddRecords(digitalFolds, first, records, count);
                                    }))
                failed = true;
        } catch (const std::bad_alloc&) {
            failed = true;
        }
    };
    {
        // Every part but the last on a thread of its own; the last, whose entries Finish completes, here.
        const std::size_t others = parts.size() - 1;
        // One set of folds for each part run by a thread. The last part folds straight into the
        // levels' own folds.
        std::vector<AnalogFolds> analogFolds(others);
        std::vector<DigitalFolds> digitalFolds(others);
        // Declared after the folds, so the threads are destroyed first: each jthread joins before
        // the folds it writes are freed. Every thread has joined by the closing brace of this
        // block.
        std::vector<std::jthread> threads;
        std::size_t started = 0;
        try {
            threads.reserve(others);
            // When emplace_back throws, started stays at the part that got no thread.
            for (; started < others; ++started)
                threads.emplace_back(readPart, parts[started], std::ref(analogFolds[started]),
                                     std::ref(digitalFolds[started]));
        } catch (const std::system_error&) {
            // No more threads to be had: the parts left are read here.
        }
        // Any part left without a thread is read here, one after another.
        for (std::size_t part = started; part < others; ++part)
            readPart(parts[part], analogFolds[part], digitalFolds[part]);
        // The last part is read on this thread. This happens after the threads have been started,
        // so it runs alongside them.
        readPart(parts.back(), analog.OwnFolds(), digital.OwnFolds());
    }
    // All threads have joined by this point, so failed holds the result of every part.
    if (failed) {
        // Like a view that cannot be mapped: the blocks stay empty and every read answers 0.
        m_analog->Close();
        m_digital->Close();
        return;
    }
    // Runs only once every part has been folded.
    analog.Finish();
    digital.Finish();
}

// Leaves the object in the same state as a constructor that gave up: no header, no blocks and a
// zero range. All the accessors then answer their empty values.
void CSessionData::Close() {
    m_header.reset();
    m_analog.reset();
    m_digital.reset();
    m_viewStart = 0;
    m_viewEnd = 0;
    m_activeChannel = 0;
}

// --- Summary ---

BOOL CSessionData::GetSessionRecordV1(SessionRecordV1* record) const {
    // Each of these getters passes straight through to the header, and answers FALSE when there is
    // none.
    return m_header ? m_header->GetSessionRecordV1(record) : FALSE;
}

BOOL CSessionData::GetSessionRecordV2(SessionRecordV2* record) const {
    return m_header ? m_header->GetSessionRecordV2(record) : FALSE;
}

BOOL CSessionData::GetSessionRecord(SessionRecord* record) const {
    return m_header ? m_header->GetSessionRecord(record) : FALSE;
}

// --- Channel tables ---

BOOL CSessionData::SetAnalogSettingsV1(const AnalogSettingsBlockV1* table) {
    // The settings tables pass straight through to their block, and answer FALSE when the block is
    // missing.
    return m_analog ? m_analog->SetSettingsV1(table) : FALSE;
}
BOOL CSessionData::GetAnalogSettingsV1(AnalogSettingsBlockV1* table) const {
    return m_analog ? m_analog->GetSettingsV1(table) : FALSE;
}
BOOL CSessionData::SetAnalogSettingsV2(const AnalogSettingsBlock* table) {
    return m_analog ? m_analog->SetSettingsV2(table) : FALSE;
}
BOOL CSessionData::GetAnalogSettingsV2(AnalogSettingsBlock* table) const {
    return m_analog ? m_analog->GetSettingsV2(table) : FALSE;
}
BOOL CSessionData::SetAnalogSettings(const AnalogSettingsBlock* table) {
    return m_analog ? m_analog->SetSettings(table) : FALSE;
}
BOOL CSessionData::GetAnalogSettings(AnalogSettingsBlock* table) const {
    return m_analog ? m_analog->GetSettings(table) : FALSE;
}
BOOL CSessionData::SetDigitalSettingsV1(const DigitalSettingsBlockV1* table) {
    return m_digital ? m_digital->SetSettingsV1(table) : FALSE;
}
BOOL CSessionData::GetDigitalSettingsV1(DigitalSettingsBlockV1* table) const {
    return m_digital ? m_digital->GetSettingsV1(table) : FALSE;
}
BOOL CSessionData::SetDigitalSettingsV2(const DigitalSettingsBlock* table) {
    return m_digital ? m_digital->SetSettingsV2(table) : FALSE;
}
BOOL CSessionData::GetDigitalSettingsV2(DigitalSettingsBlock* table) const {
    return m_digital ? m_digital->GetSettingsV2(table) : FALSE;
}
BOOL CSessionData::SetDigitalSettings(const DigitalSettingsBlock* table) {
    return m_digital ? m_digital->SetSettings(table) : FALSE;
}
BOOL CSessionData::GetDigitalSettings(DigitalSettingsBlock* table) const {
    return m_digital ? m_digital->GetSettings(table) : FALSE;
}

// The && stops at the first failure. If the analog table is set and the digital one then fails,
// the analog change stays in place.
BOOL CSessionData::SetChannelSettingsV1(const ChannelSettingsBlocksV1* tables) {
    return tables && SetAnalogSettingsV1(&tables->Analog) && SetDigitalSettingsV1(&tables->Digital);
}
BOOL CSessionData::GetChannelSettingsV1(ChannelSettingsBlocksV1* tables) const {
    return tables && GetAnalogSettingsV1(&tables->Analog) && GetDigitalSettingsV1(&tables->Digital);
}
BOOL CSessionData::SetChannelSettingsV2(const ChannelSettingsBlocks* tables) {
    return tables && SetAnalogSettingsV2(&tables->Analog) && SetDigitalSettingsV2(&tables->Digital);
}
BOOL CSessionData::GetChannelSettingsV2(ChannelSettingsBlocks* tables) const {
    return tables && GetAnalogSettingsV2(&tables->Analog) && GetDigitalSettingsV2(&tables->Digital);
}
BOOL CSessionData::SetChannelSettings(const ChannelSettingsBlocks* tables) {
    return tables && SetAnalogSettings(&tables->Analog) && SetDigitalSettings(&tables->Digital);
}
BOOL CSessionData::GetChannelSettings(ChannelSettingsBlocks* tables) const {
    return tables && GetAnalogSettings(&tables->Analog) && GetDigitalSettings(&tables->Digital);
}

// --- Channel properties ---

CSessionData::ChannelSlot CSessionData::SlotOf(int number) const {
    // Numbers 0 .. analog count - 1 are analog slots. Number kFirstDigitalChannel + j is digital
    // slot j. Every other number gives ChannelSlot::None.
    if (!m_header)
        return {};
    if (number >= 0 && number < m_header->GetAnalogChannelCount())
        return {ChannelSlot::Analog, number};
    // Done in long long so that subtracting from a number near the int minimum cannot overflow.
    const long long digital = static_cast<long long>(number) - kFirstDigitalChannel;
    if (digital >= 0 && digital < m_header->GetDigitalChannelCount())
        return {ChannelSlot::Digital, static_cast<int>(digital)};
    return {};
}

// Needs both blocks. A number with no slot answers T{}, such as 0 or an empty string.
template <typename T, typename AnalogGetter, typename DigitalGetter>
T CSessionData::Property(int number, AnalogGetter analog, DigitalGetter digital) const {
    if (!m_analog || !m_digital)
        return T{};
    const ChannelSlot channel = SlotOf(number);
    switch (channel.kind) {
    case ChannelSlot::Analog:
        return std::invoke(analog, m_analog.get(), channel.slot);
    case ChannelSlot::Digital:
        return std::invoke(digital, m_digital.get(), channel.slot);
    case ChannelSlot::None:
        break;
    }
    return T{};
}

// Quietly ignores a missing block or a number with no slot.
template <typename T, typename AnalogSetter, typename DigitalSetter>
void CSessionData::SetProperty(int number, T value, AnalogSetter analog, DigitalSetter digital) {
    if (!m_analog || !m_digital)
        return;
    const ChannelSlot channel = SlotOf(number);
    if (channel.kind == ChannelSlot::Analog)
        std::invoke(analog, m_analog.get(), channel.slot, value);
    else if (channel.kind == ChannelSlot::Digital)
        std::invoke(digital, m_digital.get(), channel.slot, value);
}

// Digital numbers also answer T{}, because only analog channels have these properties.
template <typename T, typename AnalogGetter>
T CSessionData::AnalogProperty(int number, AnalogGetter analog) const {
    const ChannelSlot channel = SlotOf(number);
    return m_analog && channel.kind == ChannelSlot::Analog ? std::invoke(analog, m_analog.get(), channel.slot)
                                                           : T{};
}

template <typename T, typename AnalogSetter>
void CSessionData::SetAnalogProperty(int number, T value, AnalogSetter analog) {
    const ChannelSlot channel = SlotOf(number);
    if (m_analog && channel.kind == ChannelSlot::Analog)
        std::invoke(analog, m_analog.get(), channel.slot, value);
}

void CSessionData::SetChannelLineWidth(int number, int value) {
    SetProperty(number, value, &CAnalogChannelData::SetLineWidth, &CDigitalChannelData::SetLineWidth);
}
int CSessionData::GetChannelLineWidth(int number) const {
    return Property<int>(number, &CAnalogChannelData::GetLineWidth, &CDigitalChannelData::GetLineWidth);
}
void CSessionData::SetChannelLineType(int number, int value) {
    SetProperty(number, value, &CAnalogChannelData::SetLineType, &CDigitalChannelData::SetLineType);
}
int CSessionData::GetChannelLineType(int number) const {
    return Property<int>(number, &CAnalogChannelData::GetLineType, &CDigitalChannelData::GetLineType);
}
void CSessionData::SetChannelColor(int number, COLORREF value) {
    SetProperty(number, value, &CAnalogChannelData::SetColor, &CDigitalChannelData::SetColor);
}
COLORREF CSessionData::GetChannelColor(int number) const {
    return Property<COLORREF>(number, &CAnalogChannelData::GetColor, &CDigitalChannelData::GetColor);
}
// KY and KSeek belong to both kinds of channel, so a digital number reaches the digital block.
void CSessionData::SetChannelKY(int number, double value) {
    SetProperty(number, value, &CAnalogChannelData::SetKY, &CDigitalChannelData::SetKY);
}
double CSessionData::GetChannelKY(int number) const {
    return Property<double>(number, &CAnalogChannelData::GetKY, &CDigitalChannelData::GetKY);
}
void CSessionData::SetChannelKSeek(int number, double value) {
    SetProperty(number, value, &CAnalogChannelData::SetKSeek, &CDigitalChannelData::SetKSeek);
}
double CSessionData::GetChannelKSeek(int number) const {
    return Property<double>(number, &CAnalogChannelData::GetKSeek, &CDigitalChannelData::GetKSeek);
}
void CSessionData::SetChannelVisible(int number, int value) {
    SetProperty(number, value, &CAnalogChannelData::SetVisible, &CDigitalChannelData::SetVisible);
}
int CSessionData::GetChannelVisible(int number) const {
    return Property<int>(number, &CAnalogChannelData::GetVisible, &CDigitalChannelData::GetVisible);
}
void CSessionData::SetChannelGain(int number, double value) {
    SetProperty(number, value, &CAnalogChannelData::SetGain, &CDigitalChannelData::SetGain);
}
double CSessionData::GetChannelGain(int number) const {
    return Property<double>(number, &CAnalogChannelData::GetGain, &CDigitalChannelData::GetGain);
}
void CSessionData::SetChannelName(int number, std::string_view value) {
    SetProperty(number, value, &CAnalogChannelData::SetName, &CDigitalChannelData::SetName);
}
std::string CSessionData::GetChannelName(int number) const {
    return Property<std::string>(number, &CAnalogChannelData::GetName, &CDigitalChannelData::GetName);
}
// Nominal, offset and unit are analog only, so setting them on a digital number does nothing.
void CSessionData::SetChannelNominal(int number, double value) {
    SetAnalogProperty(number, value, &CAnalogChannelData::SetNominal);
}
double CSessionData::GetChannelNominal(int number) const {
    return AnalogProperty<double>(number, &CAnalogChannelData::GetNominal);
}
void CSessionData::SetChannelOffset(int number, double value) {
    SetAnalogProperty(number, value, &CAnalogChannelData::SetOffset);
}
double CSessionData::GetChannelOffset(int number) const {
    return AnalogProperty<double>(number, &CAnalogChannelData::GetOffset);
}
void CSessionData::SetChannelUnit(int number, std::string_view value) {
    SetAnalogProperty(number, value, &CAnalogChannelData::SetUnit);
}
std::string CSessionData::GetChannelUnit(int number) const {
    return AnalogProperty<std::string>(number, &CAnalogChannelData::GetUnit);
}

// --- Active channel ---

void CSessionData::SetActiveChannel(int number) {
    // A number that maps to no slot leaves the active channel as it was.
    if (SlotOf(number).kind != ChannelSlot::None)
        m_activeChannel = number;
}

// The first name that matches wins, and analog channels are searched before digital ones. If no
// name matches, the active channel stays as it was.
void CSessionData::SetActiveChannelByName(std::string_view name) {
    if (!m_analog || !m_digital)
        return;
    for (int i = 0; i < GetAnalogChannelCount(); ++i)
        if (m_analog->GetName(i) == name) {
            m_activeChannel = i;
            return;
        }
    for (int j = 0; j < GetDigitalChannelCount(); ++j)
        if (m_digital->GetName(j) == name) {
            m_activeChannel = kFirstDigitalChannel + j;
            return;
        }
}

// --- Values ---

bool CSessionData::InsideRecording(double x) const {
    // SampleIndexOf truncates toward zero, so x = -0.5 gives index 0 and counts as inside. With
    // 100 samples, 99.9 gives 99 and is inside, while 100.0 is outside. A NaN gives -1, which is
    // outside.
    const std::int64_t index = SampleIndexOf(x);
    return index >= 0 && index < GetSampleCount();
}

// For a digital channel the code is the bit at x.
int CSessionData::GetChannelCode(int number, double x) const {
    if (!InsideRecording(x))
        return 0;
    return Property<int>(
        number, [x](const CAnalogChannelData* a, int slot) { return a->GetCodeAt(slot, x); },
        [x](const CDigitalChannelData* d, int slot) { return d->GetBitAt(slot, x); });
}

// Outside the recording a value is 0, not the calibration offset that a code of 0 would give.
double CSessionData::GetChannelValue(int number, double x) const {
    // The check runs before Property, so a position outside the recording never reaches a block.
    if (!InsideRecording(x))
        return 0;
    return Property<double>(
        number, [x](const CAnalogChannelData* a, int slot) { return a->GetValue(slot, x); },
        [x](const CDigitalChannelData* d, int slot) { return d->GetValue(slot, x); });
}

// A digital channel has no calibration, so its value is simply the code.
double CSessionData::GetChannelValueOfCode(int number, double x, int code) const {
    if (!InsideRecording(x))
        return 0;
    return Property<double>(
        number, [code](const CAnalogChannelData* a, int slot) { return a->CodeToValue(code, slot); },
        [code](const CDigitalChannelData*, int) { return static_cast<double>(code); });
}

double CSessionData::GetChannelPercent(int number, double x) const {
    if (!InsideRecording(x))
        return 0;
    return Property<double>(
        number, [x](const CAnalogChannelData* a, int slot) { return a->GetPercent(slot, x); },
        [x](const CDigitalChannelData* d, int slot) { return d->GetPercent(slot, x); });
}

// An analog channel reports its minimum and maximum percent over the visible range. A digital
// channel always reports 100 for both.
BOOL CSessionData::GetChannelMinMax(int number, double* min, double* max) const {
    if (!min || !max || !m_analog || !m_digital)
        return FALSE;
    const ChannelSlot channel = SlotOf(number);
    switch (channel.kind) {
    case ChannelSlot::Analog:
        return m_analog->GetMinMaxPercent(channel.slot, m_viewStart, m_viewEnd, min, max);
    case ChannelSlot::Digital:
        *min = 100;
        *max = 100;
        return TRUE;
    case ChannelSlot::None:
        break;
    }
    return FALSE;
}

// --- Visible range ---

void CSessionData::SetViewRange(double first, double last) {
    // A range needs at least two samples, so a shorter session keeps the range it has.
    if (!m_header || m_header->GetSampleCount() < 2)
        return;
    const auto lastSample = static_cast<double>(m_header->GetSampleCount() - 1);
    const auto count = static_cast<double>(m_header->GetSampleCount());
    // Negative values go to 0, and values at or past the sample count go to the last sample. A
    // value between the two is kept: with 100 samples, 99.5 stays 99.5. A NaN passes through
    // unchanged.
    const auto clamp = [&](double x) { return x < 0 ? 0 : (x >= count ? lastSample : x); };
    first = clamp(first);
    last = clamp(last);
    // Also refuses a NaN, which compares false.
    if (!(last - first >= 2.0))
        return;
    // With 100 samples, the request (-10, 1) clamps to (0, 1). That span is less than 2, so the
    // range stays as it was.
    m_viewStart = first;
    m_viewEnd = last;
}

double CSessionData::GetViewStartTime() const {
    // The time of a view edge is the start time plus the sample index times the sample period. A
    // closed session answers 0.
    return m_header ? m_header->GetStartTime() + m_viewStart * m_header->GetSamplePeriod() : 0;
}

double CSessionData::GetViewEndTime() const {
    return m_header ? m_header->GetStartTime() + m_viewEnd * m_header->GetSamplePeriod() : 0;
}
