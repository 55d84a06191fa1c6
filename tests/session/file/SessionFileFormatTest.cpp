/*
 * Checks the byte layout of the session file format. It covers the .gv header (tag, session record
 * and channel tables) for GV_1X, GV_2X and GV_3X, the .ext header, the per-sample and .ext record
 * sizes, tag parsing, the 51-byte text fields, sample record encoding, the max/min folding of
 * ExtRecordBuilder and the test pair writer. Each test encodes known values, checks them at
 * literal byte offsets with memcpy-based loaders that turn an out-of-range read into a test
 * failure, then decodes them back. The Fields overloads turn whole records into tuples, so one
 * EXPECT_EQ compares every field.
 */
#include "session/file/SessionFileFormat.h"

#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every expected offset below is a literal position in the file: the layout is fixed by the files already
// recorded, so nothing here asks the code under test where a field lies.

template <typename T>
T Load(const Bytes& bytes, std::size_t offset) {
    // Value-initialised, so a read past the end still returns a defined zero after the failure is
    // recorded and the test goes on.
    T value{};
    // For example, an 8-byte double at offset 34930 of a 34933-byte header fails, since 34938 >
    // 34933.
    if (offset + sizeof value > bytes.size()) {
        ADD_FAILURE() << "offset " << offset << " lies beyond the " << bytes.size() << " bytes";
        return value;
    }
    // memcpy rather than a pointer cast, because fields sit at unaligned offsets such as 5, 13 and
    // 21.
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Unlike Load, this has no bounds check: callers size each buffer so that every store fits, e.g.
// the last double of a 48-byte record goes at 40 and ends at 48.
template <typename T>
void Store(Bytes& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Returns exactly size bytes, NULs included, so a missing or misplaced terminator shows in the
// comparison.
std::string TextAt(const Bytes& bytes, std::size_t offset, std::size_t size) {
    if (offset + size > bytes.size()) {
        ADD_FAILURE() << "text at " << offset << " lies beyond the " << bytes.size() << " bytes";
        return {};
    }
    return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, size);
}

// at() throws on an index past the end instead of reading beyond it. An empty range (from == to)
// counts as all zero.
bool AllZero(const Bytes& bytes, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (bytes.at(i) != 0) {
            return false;
        }
    }
    return true;
}

// All eight fields are put in a tuple, so two records compare memberwise and a mismatch prints
// every value.
auto Fields(const SessionRecord& r) {
    return std::tuple(r.SessionId, r.DeviceId, r.SampleCount, r.AnalogChannelCount, r.DigitalChannelCount,
                      r.StartTime, r.EndTime, r.SamplePeriod);
}

// The five fields of the .ext header, compared the same way as the session record.
auto Fields(const ExtFileHeader& h) {
    return std::tuple(h.SessionId, h.DeviceId, h.SampleCount, h.AnalogChannelCount, h.DigitalChannelCount);
}

// Only GV_2X takes the V2 path, after its record is converted by ToSessionRecordV2. Every other
// version goes to EncodeSessionFileHeader, so callers send GV_1X through EncodeSessionFileHeaderV1
// instead.
Bytes EncodeHeader(int version, const SessionRecord& record, const AnalogSettingsBlock& analog,
                   const DigitalSettingsBlock& digital) {
    return version == kGv2x ? EncodeSessionFileHeaderV2(ToSessionRecordV2(record), analog, digital)
                            : EncodeSessionFileHeader(record, analog, digital);
}

// Encodes a header whose channel tables are default-constructed blocks, for tests that look only
// at the tag and the session record.
Bytes EncodeWithBlankTables(int version, const SessionRecord& record) {
    // GV_1X has its own record and block types, so its record is converted and its tables are
    // built from the V1 blocks.
    if (version == kGv1x) {
        // The blocks are built on the heap: the tables run to thousands of bytes.
        const auto analog = std::make_unique<AnalogSettingsBlockV1>();
        const auto digital = std::make_unique<DigitalSettingsBlockV1>();
        return EncodeSessionFileHeaderV1(ToSessionRecordV1(record), *analog, *digital);
    }
    const auto analog = std::make_unique<AnalogSettingsBlock>();
    const auto digital = std::make_unique<DigitalSettingsBlock>();
    return EncodeHeader(version, record, *analog, *digital);
}

// --- The session record inside the .gv header ---

struct RecordPlacement {
    int version;
    const char* tag;
    // The whole .gv header in bytes. GV_3X is 4 bytes longer than GV_2X (34933 vs 34929), which is
    // the extra width of its sample count.
    std::size_t headerSize;
    // 5'000'000'123 exceeds the int32 maximum of 2'147'483'647, so only the GV_3X row uses it.
    std::int64_t sampleCount; // a count beyond 32 bits only where the record has room for it
    std::size_t countAt;
    // True when the count is stored in 8 bytes. Every field after it then moves 4 bytes further
    // on.
    bool wideCount;
    // This offset and those after it count from byte 0 of the header, tag included.
    std::size_t analogCountAt;
    std::size_t digitalCountAt;
    // In GV_1X the start time is at 29, not 25: a reserved int32 sits at 25.
    std::size_t startAt;
    std::size_t endAt;
    std::size_t periodAt;
};

// Worked placement: the count starts at 13 in all versions (5-byte tag, then two int32 ids). GV_3X
// puts the analog count at 13 + 8 = 21, GV_2X at 13 + 4 = 17. GV_1X matches GV_2X up to the
// digital count at 21, then skips the reserved field.
const RecordPlacement kRecordPlacements[] = {
    {kGv3x, "GV_3X", 34933, 5'000'000'123, 13, true, 21, 25, 29, 37, 45},
    {kGv2x, "GV_2X", 34929, 123'456, 13, false, 17, 21, 25, 33, 41},
    {kGv1x, "GV_1X", 31965, 123'456, 13, false, 17, 21, 29, 37, 45},
};

TEST(GvHeaderLayout, TagAndSessionRecordSitAtTheirOffsetsAndDecodeBack) {
    for (const RecordPlacement& p : kRecordPlacements) {
        SCOPED_TRACE(testing::Message() << "version " << p.version);
        // Field order is SessionId, DeviceId, SampleCount, analog count, digital count, start, end
        // and period. 1.6e15 + 2.5e6 and 250.125 are exact in a double, so exact equality holds
        // after a byte copy.
        const SessionRecord record{101, 202, p.sampleCount, 7, 9, 1.6e15, 1.6e15 + 2.5e6, 250.125};
        const Bytes header = EncodeWithBlankTables(p.version, record);

        // ASSERT, because every offset check below depends on the header having this exact size.
        ASSERT_EQ(header.size(), p.headerSize);
        // The tag has no terminator: the session id follows at byte 5.
        EXPECT_EQ(TextAt(header, 0, 5), p.tag);
        // Session id at 5 and device id at 9 are the same in all three versions.
        EXPECT_EQ(Load<std::int32_t>(header, 5), 101);
        EXPECT_EQ(Load<std::int32_t>(header, 9), 202);
        if (p.wideCount) {
            EXPECT_EQ(Load<std::int64_t>(header, p.countAt), p.sampleCount);
        } else {
            EXPECT_EQ(Load<std::int32_t>(header, p.countAt), p.sampleCount);
        }
        EXPECT_EQ(Load<std::int32_t>(header, p.analogCountAt), 7);
        EXPECT_EQ(Load<std::int32_t>(header, p.digitalCountAt), 9);
        EXPECT_EQ(Load<double>(header, p.startAt), 1.6e15);
        EXPECT_EQ(Load<double>(header, p.endAt), 1.6e15 + 2.5e6);
        EXPECT_EQ(Load<double>(header, p.periodAt), 250.125);

        // The version is read back from the first five bytes alone.
        EXPECT_EQ(VersionFromTag(header.data()), p.version);
        // The record starts right after the tag. For GV_1X and GV_2X this round trip also passes
        // through the ToSessionRecordV1/V2 conversions, so they must keep every field.
        EXPECT_EQ(Fields(DecodeSessionRecord(p.version, header.data() + 5)), Fields(record));
    }
}

TEST(GvHeaderLayout, Gv1xWritesItsReservedRecordFieldAndTailAsZero) {
    // Encodes GV_1X directly to check the bytes the V1 encoder leaves blank.
    const auto analog = std::make_unique<AnalogSettingsBlockV1>();
    const auto digital = std::make_unique<DigitalSettingsBlockV1>();
    // The sixth value is the reserved field. It is given a non-zero pattern so that a copy of it
    // into the header would show.
    const SessionRecordV1 record{1, 2, 3, 4, 5, 0x5A5A5A5A, 10.0, 20.0, 1.0};

    const Bytes header = EncodeSessionFileHeaderV1(record, *analog, *digital);

    ASSERT_EQ(header.size(), 31965u);
    // The reserved field at 25 is written as zero whatever the record holds.
    EXPECT_EQ(Load<std::int32_t>(header, 25), 0);
    EXPECT_EQ(Load<double>(header, 29), 10.0);
    // 10165 is where the V1 digital table ends: the table starts at 4853 and runs 5312 bytes (Gain
    // at 4800 plus 64 doubles). The remaining 21800 bytes up to 31965 must be zero.
    EXPECT_TRUE(AllZero(header, 10165, 31965));
}

// The widening keeps the sign: a GV_1X or GV_2X count of -1 is still -1 in the GV_3X form. The records are
// built byte by byte in buffers of exactly their size, so a reader that strays beyond them is caught.
TEST(GvHeaderLayout, DecodeSessionRecordWidensEachVersionToTheGv3xForm) {
    // Each buffer is exactly SessionRecordSize of its version (48, 44, 48), so a decoder that
    // reads a byte too many fails the bounds checks of the build.
    Bytes v3(48, 0);
    Store<std::int32_t>(v3, 0, 31);
    Store<std::int32_t>(v3, 4, 32);
    // The GV_3X count takes 8 bytes at 8. The analog count therefore moves to 16, and
    // 7'000'000'001 needs the full width.
    Store<std::int64_t>(v3, 8, 7'000'000'001);
    Store<std::int32_t>(v3, 16, 32);
    Store<std::int32_t>(v3, 20, 64);
    Store<double>(v3, 24, 100.5);
    Store<double>(v3, 32, 200.5);
    Store<double>(v3, 40, 0.5);

    Bytes v2(44, 0);
    Store<std::int32_t>(v2, 0, 21);
    Store<std::int32_t>(v2, 4, 22);
    // -1 as an int32 must widen by sign extension to -1, not to 4294967295.
    Store<std::int32_t>(v2, 8, -1);
    Store<std::int32_t>(v2, 12, 3);
    Store<std::int32_t>(v2, 16, 4);
    Store<double>(v2, 20, 1.25);
    Store<double>(v2, 28, 2.25);
    Store<double>(v2, 36, 3.25);

    // GV_1X is as long as GV_3X, but here the extra 4 bytes are the reserved field at 20 rather
    // than a wider count.
    Bytes v1(48, 0);
    Store<std::int32_t>(v1, 0, 11);
    Store<std::int32_t>(v1, 4, 12);
    Store<std::int32_t>(v1, 8, -1);
    Store<std::int32_t>(v1, 12, 5);
    Store<std::int32_t>(v1, 16, 6);
    Store<std::int32_t>(v1, 20, 999); // reserved: not a field of the session
    Store<double>(v1, 24, 7.5);
    Store<double>(v1, 32, 8.5);
    Store<double>(v1, 40, 9.5);

    // The GV_3X record decodes one-to-one.
    EXPECT_EQ(Fields(DecodeSessionRecord(kGv3x, v3.data())),
              Fields(SessionRecord{31, 32, 7'000'000'001, 32, 64, 100.5, 200.5, 0.5}));
    // In GV_2X and GV_1X the widened count keeps its sign.
    EXPECT_EQ(Fields(DecodeSessionRecord(kGv2x, v2.data())),
              Fields(SessionRecord{21, 22, -1, 3, 4, 1.25, 2.25, 3.25}));
    // The reserved 999 appears in no field of the decoded record.
    EXPECT_EQ(Fields(DecodeSessionRecord(kGv1x, v1.data())),
              Fields(SessionRecord{11, 12, -1, 5, 6, 7.5, 8.5, 9.5}));
}

// Offsets: the analog table starts right after the 5-byte tag and the record, e.g. 5 + 48 = 53 and
// 5 + 44 = 49. The .ext header is a 3-byte tag plus five int32 fields (23), or 27 when the count
// is an int64. GV_1X digital is 53 + 4800 = 4853. GV_3X offsets exceed GV_2X by the 4 bytes of the
// wider count.
TEST(GvHeaderLayout, SizesAndOffsetsByVersion) {
    struct Case {
        int version;
        std::int64_t gvHeader, extHeader, record, analogAt, digitalAt;
    };
    const Case cases[] = {
        {kGv1x, 31965, 23, 48, 53, 4853},
        {kGv2x, 34929, 23, 44, 49, 17105},
        {kGv3x, 34933, 27, 48, 53, 17109},
        {0, 0, 0, 0, 0, 0},
        {4, 0, 0, 0, 0, 0},
        {-1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version);
        EXPECT_EQ(GvHeaderSize(c.version), c.gvHeader);
        EXPECT_EQ(ExtHeaderSize(c.version), c.extHeader);
        EXPECT_EQ(SessionRecordSize(c.version), c.record);
        EXPECT_EQ(AnalogTableOffset(c.version), c.analogAt);
        EXPECT_EQ(DigitalTableOffset(c.version), c.digitalAt);
    }
}

// --- The channel tables inside the .gv header ---

enum class FieldKind { Int32, Double, Text };

// Each field carries values of its own in each slot, so a field found at another field's place, or a slot
// at another slot's place, reads as the wrong value.
enum FieldMark {
    // Numbering starts at 1, so no mark is zero and a zeroed table never passes for a marked one.
    kLineWidth = 1,
    kLineType,
    kColor,
    kKY,
    kKSeek,
    kVisible,
    kNominal,
    kGain,
    kOffset,
    kName,
    kUnit,
};

struct FieldPlacement {
    const char* name;
    FieldMark mark;
    FieldKind kind;
    std::size_t offset; // from the start of its table
};

// For example, Color (3) in slot 31 gives 3031. A slot holding a neighbouring slot's or field's
// value differs by 1 or by 1000.
std::int32_t IntMark(FieldMark field, int slot) {
    return field * 1000 + slot;
}

double DoubleMark(FieldMark field, int slot) {
    // The added 0.25 is exact in binary, so equality holds, and a double read from an int field's
    // place does not match.
    return field * 1000 + slot + 0.25;
}

// Gives "f" + field + "s" + slot, e.g. Name (10) slot 63 is "f10s63". That is at most 6
// characters, well within the 48 a field keeps.
std::string TextMark(FieldMark field, int slot) {
    std::string text(1, 'f');
    text.append(std::to_string(static_cast<int>(field))).append(1, 's').append(std::to_string(slot));
    return text;
}

// Serves both the V1 blocks and the later ones.
template <typename Block>
void MarkAnalogTable(Block& block) {
    for (int s = 0; s < kAnalogSlots; ++s) {
        // The requires-expression checks whether the block type has a LineWidth member. if
        // constexpr drops the branch otherwise, so a block type without LineWidth and LineType
        // still compiles here.
        if constexpr (requires { &Block::LineWidth; }) {
            block.LineWidth[s] = IntMark(kLineWidth, s);
            block.LineType[s] = IntMark(kLineType, s);
        }
        block.Color[s] = IntMark(kColor, s);
        block.KY[s] = DoubleMark(kKY, s);
        block.KSeek[s] = DoubleMark(kKSeek, s);
        block.Visible[s] = IntMark(kVisible, s);
        block.Nominal[s] = DoubleMark(kNominal, s);
        block.Gain[s] = DoubleMark(kGain, s);
        block.Offset[s] = DoubleMark(kOffset, s);
        // Text is written through WriteTextField, so the mark ends up in the file encoding with a
        // NUL after it.
        WriteTextField(block.Name[s], TextMark(kName, s));
        WriteTextField(block.Unit[s], TextMark(kUnit, s));
    }
}

template <typename Block>
void MarkDigitalTable(Block& block) {
    for (int s = 0; s < kDigitalSlots; ++s) {
        if constexpr (requires { &Block::LineWidth; }) {
            block.LineWidth[s] = IntMark(kLineWidth, s);
            block.LineType[s] = IntMark(kLineType, s);
        }
        block.Color[s] = IntMark(kColor, s);
        block.KY[s] = DoubleMark(kKY, s);
        block.KSeek[s] = DoubleMark(kKSeek, s);
        block.Visible[s] = IntMark(kVisible, s);
        WriteTextField(block.Name[s], TextMark(kName, s));
        block.Gain[s] = DoubleMark(kGain, s);
    }
}

// Offsets of the 32-slot analog table. Each int32 field spans 32 x 4 = 128 bytes, each double
// field 256 and each text field 32 x 51 = 1632, so Name at 1792 ends at 3424, where Unit begins.
const std::vector<FieldPlacement> kAnalogFields = {
    {"LineWidth", kLineWidth, FieldKind::Int32, 0}, {"LineType", kLineType, FieldKind::Int32, 128},
    {"Color", kColor, FieldKind::Int32, 256},       {"KY", kKY, FieldKind::Double, 384},
    {"KSeek", kKSeek, FieldKind::Double, 640},      {"Visible", kVisible, FieldKind::Int32, 896},
    {"Nominal", kNominal, FieldKind::Double, 1024}, {"Gain", kGain, FieldKind::Double, 1280},
    {"Offset", kOffset, FieldKind::Double, 1536},   {"Name", kName, FieldKind::Text, 1792},
    {"Unit", kUnit, FieldKind::Text, 3424},
};

// Offsets of the 64-slot digital table: int32 fields span 256 bytes, doubles 512 and Name 64 x 51
// = 3264, so Gain starts at 2048 + 3264 = 5312.
const std::vector<FieldPlacement> kDigitalFields = {
    {"LineWidth", kLineWidth, FieldKind::Int32, 0}, {"LineType", kLineType, FieldKind::Int32, 256},
    {"Color", kColor, FieldKind::Int32, 512},       {"KY", kKY, FieldKind::Double, 768},
    {"KSeek", kKSeek, FieldKind::Double, 1280},     {"Visible", kVisible, FieldKind::Int32, 1792},
    {"Name", kName, FieldKind::Text, 2048},         {"Gain", kGain, FieldKind::Double, 5312},
};

// The GV_1X analog table lacks LineWidth and LineType. Every offset is therefore 256 lower than in
// kAnalogFields, e.g. Color at 0 instead of 256.
const std::vector<FieldPlacement> kAnalogFieldsV1 = {
    {"Color", kColor, FieldKind::Int32, 0},        {"KY", kKY, FieldKind::Double, 128},
    {"KSeek", kKSeek, FieldKind::Double, 384},     {"Visible", kVisible, FieldKind::Int32, 640},
    {"Nominal", kNominal, FieldKind::Double, 768}, {"Gain", kGain, FieldKind::Double, 1024},
    {"Offset", kOffset, FieldKind::Double, 1280},  {"Name", kName, FieldKind::Text, 1536},
    {"Unit", kUnit, FieldKind::Text, 3168},
};

// Likewise, the GV_1X digital table drops the two 256-byte int fields, so every offset is 512
// lower than in kDigitalFields.
const std::vector<FieldPlacement> kDigitalFieldsV1 = {
    {"Color", kColor, FieldKind::Int32, 0},    {"KY", kKY, FieldKind::Double, 256},
    {"KSeek", kKSeek, FieldKind::Double, 768}, {"Visible", kVisible, FieldKind::Int32, 1280},
    {"Name", kName, FieldKind::Text, 1536},    {"Gain", kGain, FieldKind::Double, 4800},
};

// Finds the first and the last slot of every field at tableAt + field offset + slot x element size.
void ExpectMarkedFieldsAt(const Bytes& header, std::size_t tableAt, int slots,
                          const std::vector<FieldPlacement>& fields) {
    for (const FieldPlacement& field : fields) {
        // Checks only the first and last slot. A wrong field start shows in slot 0, and a wrong
        // stride shows in the last slot.
        for (const int slot : {0, slots - 1}) {
            SCOPED_TRACE(testing::Message() << field.name << "[" << slot << "]");
            const std::size_t fieldAt = tableAt + field.offset;
            switch (field.kind) {
            case FieldKind::Int32:
                // Int32 slots are 4 bytes apart; doubles, below, are 8.
                EXPECT_EQ(Load<std::int32_t>(header, fieldAt + 4 * slot), IntMark(field.mark, slot));
                break;
            case FieldKind::Double:
                EXPECT_EQ(Load<double>(header, fieldAt + 8 * slot), DoubleMark(field.mark, slot));
                break;
            case FieldKind::Text: {
                const std::string text = TextMark(field.mark, slot);
                // Text slots are 51 bytes apart, the size of a TextField.
                const std::size_t textAt = fieldAt + 51 * slot;
                EXPECT_EQ(TextAt(header, textAt, text.size()), text);
                // The byte after the text must be NUL, so a reader stops there.
                EXPECT_EQ(Load<std::uint8_t>(header, textAt + text.size()), 0);
                break;
            }
            }
        }
    }
}

TEST(GvHeaderLayout, ChannelTablesOfGv2xAndGv3xHoldEachFieldAtItsOffset) {
    struct Case {
        int version;
        std::size_t analogAt;
        std::size_t digitalAt;
    };
    // The same marked blocks are encoded for both versions, since their tables share one layout
    // and differ only in where they start.
    const auto analog = std::make_unique<AnalogSettingsBlock>();
    const auto digital = std::make_unique<DigitalSettingsBlock>();
    MarkAnalogTable(*analog);
    MarkDigitalTable(*digital);
    // Counts of 32 and 64 fill every slot of both tables.
    const SessionRecord record{1, 2, 3, 32, 64, 0, 0, 1};

    // Each GV_3X table starts 4 bytes after its GV_2X place.
    for (const Case c : {Case{kGv3x, 53, 17109}, Case{kGv2x, 49, 17105}}) {
        SCOPED_TRACE(testing::Message() << "version " << c.version);
        const Bytes header = EncodeHeader(c.version, record, *analog, *digital);
        ExpectMarkedFieldsAt(header, c.analogAt, 32, kAnalogFields);
        ExpectMarkedFieldsAt(header, c.digitalAt, 64, kDigitalFields);
    }
}

TEST(GvHeaderLayout, ChannelTablesOfGv1xHoldEachFieldAtItsOffset) {
    const auto analog = std::make_unique<AnalogSettingsBlockV1>();
    const auto digital = std::make_unique<DigitalSettingsBlockV1>();
    MarkAnalogTable(*analog);
    MarkDigitalTable(*digital);

    const Bytes header = EncodeSessionFileHeaderV1(ToSessionRecordV1(SessionRecord{1, 2, 3, 32, 64, 0, 0, 1}),
                                                   *analog, *digital);

    // The V1 analog table follows the 48-byte V1 record right after the tag.
    ExpectMarkedFieldsAt(header, 53, 32, kAnalogFieldsV1);
    ExpectMarkedFieldsAt(header, 4853, 64, kDigitalFieldsV1);
    // Even with every slot marked, nothing is written past the end of the V1 digital table at
    // 10165.
    EXPECT_TRUE(AllZero(header, 10165, 31965));
}

// --- The .ext header ---

TEST(ExtHeaderLayout, Gv3xHeaderHoldsAWideCount) {
    // 6'000'000'007 exceeds the int32 range, so only the 8-byte count of GV_3X can hold it.
    const ExtFileHeader header{41, 42, 6'000'000'007, 32, 64};

    const Bytes bytes = EncodeExtFileHeader(kGv3x, header);

    ASSERT_EQ(bytes.size(), 27u);
    // Three tag bytes with no terminator: the session id follows at 3.
    EXPECT_EQ(TextAt(bytes, 0, 3), "EXT");
    EXPECT_EQ(Load<std::int32_t>(bytes, 3), 41);
    EXPECT_EQ(Load<std::int32_t>(bytes, 7), 42);
    EXPECT_EQ(Load<std::int64_t>(bytes, 11), 6'000'000'007);
    EXPECT_EQ(Load<std::int32_t>(bytes, 19), 32);
    EXPECT_EQ(Load<std::int32_t>(bytes, 23), 64);
    // Only the first three bytes are looked at.
    EXPECT_TRUE(HasExtTag(bytes.data()));
    EXPECT_EQ(Fields(DecodeExtFileHeader(kGv3x, bytes.data())), Fields(header));
}

TEST(ExtHeaderLayout, Gv1xAndGv2xHeadersHoldA32BitCount) {
    for (const int version : {kGv1x, kGv2x}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        // 2'000'000'003 is just under the int32 maximum of 2'147'483'647, so it fits the 4-byte
        // count unchanged.
        const ExtFileHeader header{51, 52, 2'000'000'003, 5, 17};

        const Bytes bytes = EncodeExtFileHeader(version, header);

        // The count is 4 bytes narrower than in GV_3X, so the header is 23 bytes and both channel
        // counts move 4 bytes nearer.
        ASSERT_EQ(bytes.size(), 23u);
        EXPECT_EQ(TextAt(bytes, 0, 3), "EXT");
        EXPECT_EQ(Load<std::int32_t>(bytes, 3), 51);
        EXPECT_EQ(Load<std::int32_t>(bytes, 7), 52);
        EXPECT_EQ(Load<std::int32_t>(bytes, 11), 2'000'000'003);
        EXPECT_EQ(Load<std::int32_t>(bytes, 15), 5);
        EXPECT_EQ(Load<std::int32_t>(bytes, 19), 17);
        EXPECT_TRUE(HasExtTag(bytes.data()));
        EXPECT_EQ(Fields(DecodeExtFileHeader(version, bytes.data())), Fields(header));
    }
}

// The match is exact and case-sensitive: lower-case "ext" and a .gv tag's first three bytes are
// both rejected.
TEST(ExtHeaderLayout, OnlyTheExtTagIsRecognised) {
    const std::array<std::uint8_t, 3> ext = {'E', 'X', 'T'};
    const std::array<std::uint8_t, 3> lower = {'e', 'x', 't'};
    const std::array<std::uint8_t, 3> gv = {'G', 'V', '_'};
    EXPECT_TRUE(HasExtTag(ext.data()));
    EXPECT_FALSE(HasExtTag(lower.data()));
    EXPECT_FALSE(HasExtTag(gv.data()));
}

// --- Record sizes ---

TEST(RecordSizes, FollowTheChannelCounts) {
    struct Case {
        std::int64_t analog, digital, sampleRecord, extRecord;
    };
    const Case cases[] = {
        {0, 0, 0, 0},  {3, 0, 12, 24},  {1, 1, 5, 10},     {2, 8, 9, 32},   {2, 9, 10, 34},
        {0, 9, 2, 18}, {5, 17, 23, 74}, {32, 0, 128, 256}, {0, 64, 8, 128}, {32, 64, 136, 384},
        {33, 0, 0, 0}, {-1, 0, 0, 0},   {0, 65, 0, 0},     {0, -1, 0, 0},   {1LL << 32, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "nA " << c.analog << " nD " << c.digital);
        // Both bounds are inclusive: 32 analog and 64 digital channels still fit.
        const bool fits = c.analog >= 0 && c.analog <= 32 && c.digital >= 0 && c.digital <= 64;
        EXPECT_EQ(ChannelCountsFit(c.analog, c.digital), fits);
        EXPECT_EQ(SampleRecordSize(c.analog, c.digital), c.sampleRecord);
        EXPECT_EQ(ExtRecordSize(c.analog, c.digital), c.extRecord);
    }
}

// The count is (file size - header size) / record size, rounded down, and 0 when the file is
// shorter than its header.
TEST(RecordSizes, SampleCountOfFileCountsWholeRecordsAfterTheHeader) {
    struct Case {
        std::uint64_t gvSize;
        int version;
        std::int64_t recordSize;
        std::int64_t samples;
    };
    const Case cases[] = {
        {34933, kGv3x, 136, 0}, // header only
        {34932, kGv3x, 136, 0}, // shorter than its header
        {0, kGv3x, 136, 0},
        {34933 + 135, kGv3x, 136, 0},           // one partial record
        {34933 + 10 * 136 + 3, kGv3x, 136, 10}, // ten records and a partial one
        {34929 + 7 * 14, kGv2x, 14, 7},
        {31965 + 10 * 5 + 3, kGv1x, 5, 10},
        {4611686018427387904ULL, kGv3x, 136, 33909456017848183}, // 2^62 bytes
        {4611686018427387904ULL, kGv1x, 1, 4611686018427355939},
        {34933 + 10 * 136, 0, 136, 0},   // not a session file
        {34933 + 10 * 136, kGv3x, 0, 0}, // counts that do not fit the slots
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "size " << c.gvSize << " version " << c.version << " record " << c.recordSize);
        EXPECT_EQ(SampleCountOfFile(c.gvSize, c.version, c.recordSize), c.samples);
    }
}

// --- Tags ---

TEST(VersionTag, OnlyTheExactTagsNameAVersion) {
    struct Case {
        // Five bytes with no terminator, as in the header.
        std::array<char, 5> tag;
        int version;
    };
    const Case cases[] = {
        {{'G', 'V', '_', '1', 'X'}, kGv1x},  {{'G', 'V', '_', '2', 'X'}, kGv2x},
        {{'G', 'V', '_', '3', 'X'}, kGv3x},  {{'G', 'V', '_', '4', 'X'}, 0},
        {{'G', 'V', '_', '0', 'X'}, 0},      {{'g', 'v', '_', '3', 'x'}, 0},
        {{'G', 'V', '_', '3', '\0'}, 0},     {{'G', 'V', '_', '3', 'x'}, 0},
        {{'G', 'V', '-', '3', 'X'}, 0},      {{'E', 'X', 'T', '\0', '\0'}, 0},
        {{'\0', '\0', '\0', '\0', '\0'}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag.data(), c.tag.size()));
        EXPECT_EQ(VersionFromTag(c.tag.data()), c.version);
    }
}

TEST(VersionTag, TagOfVersionNamesOnlyTheThreeVersions) {
    EXPECT_STREQ(TagOfVersion(kGv1x), "GV_1X");
    EXPECT_STREQ(TagOfVersion(kGv2x), "GV_2X");
    EXPECT_STREQ(TagOfVersion(kGv3x), "GV_3X");
    // Unknown versions give an empty string, not a null pointer, which EXPECT_STREQ would treat as
    // a different value.
    EXPECT_STREQ(TagOfVersion(0), "");
    EXPECT_STREQ(TagOfVersion(4), "");
}

// --- Text fields ---

Bytes FieldBytes(const TextField& field) {
    // Copies the 51 bytes of the field, so checks see the padding after the text as well.
    return Bytes(reinterpret_cast<const std::uint8_t*>(field),
                 reinterpret_cast<const std::uint8_t*>(field) + 51);
}

std::string Repeat(char c, std::size_t count) {
    return std::string(count, c);
}

// A field filled with junk first, so a writer that leaves old bytes behind is seen.
void FillWithJunk(TextField& field) {
    // 0xAB is non-zero, so any byte the writer leaves unset fails the all-zero check.
    std::memset(field, 0xAB, sizeof(TextField));
}

TEST(TextField, WriterKeepsAtMost48CharactersThenZeroesTheRest) {
    struct Case {
        std::string text;
        std::string kept;
    };
    // Anything past 48 characters is dropped, so at least the last 3 of the 51 bytes are always
    // zero. An empty text zeroes the whole field.
    const Case cases[] = {
        {"", ""},
        {"U1", "U1"},
        {Repeat('n', 48), Repeat('n', 48)},
        {Repeat('n', 49), Repeat('n', 48)},
        {Repeat('n', 50), Repeat('n', 48)},
        {Repeat('n', 80), Repeat('n', 48)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextField field;
        FillWithJunk(field);
        WriteTextField(field, c.text);

        const Bytes bytes = FieldBytes(field);
        EXPECT_EQ(TextAt(bytes, 0, c.kept.size()), c.kept);
        // Everything after the kept text, up to byte 51, must be zero, not left as junk.
        EXPECT_TRUE(AllZero(bytes, c.kept.size(), 51));
        // Reading back gives exactly what was kept, so writer and reader agree on the cut.
        EXPECT_EQ(ReadTextField(field), c.kept);
    }
}

TEST(TextField, ReaderStopsAtTheFirstNulAndKeepsAtMost48Characters) {
    struct Case {
        const char* what;
        std::string bytes; // the 51 bytes of the field, zero-padded
        std::string read;
    };
    const Case cases[] = {
        {"nul after three", std::string("abc\0junk", 8), "abc"},
        {"48 then nul", Repeat('m', 48), Repeat('m', 48)},
        {"50 then nul", Repeat('m', 50), Repeat('m', 48)},
        {"no nul at all", Repeat('m', 51), Repeat('m', 48)},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zero-initialised, so each case's bytes are followed by zero padding.
        TextField field{};
        std::memcpy(field, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(ReadTextField(field), c.read);
    }
}

TEST(TextField, RussianTextTravelsAsCodePage1251) {
    TextField field;
    FillWithJunk(field);
    // The UTF-8 literal is 13 characters. Each letter becomes one byte in the field, so the text
    // takes 13 bytes.
    WriteTextField(field, "Давление, кПа");

    const Bytes bytes = FieldBytes(field);
    const Bytes cp1251 = {0xC4, 0xE0, 0xE2, 0xEB, 0xE5, 0xED, 0xE8, 0xE5, 0x2C, 0x20, 0xEA, 0xCF, 0xE0};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 13), cp1251);
    // Bytes 13 to 50 must be zero.
    EXPECT_TRUE(AllZero(bytes, 13, 51));
    // Reading converts back, so the round trip returns the same UTF-8 string.
    EXPECT_EQ(ReadTextField(field), "Давление, кПа");
}

// The limit is 48 characters, not 48 bytes of UTF-8: a Cyrillic letter is two bytes in memory, one in the
// file.
TEST(TextField, RussianTextIsCutAt48Characters) {
    struct Case {
        const char* text;
        const char* kept;
    };
    const Case cases[] = {
        {"Температура охлаждающей жидкости двигателя №2, °",
         "Температура охлаждающей жидкости двигателя №2, °"},
        {"Давление масла в редукторе главного двигателя, МПа",
         "Давление масла в редукторе главного двигателя, М"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextField field;
        FillWithJunk(field);
        WriteTextField(field, c.text);

        const Bytes bytes = FieldBytes(field);
        // Non-zero byte 47 shows that 48 characters reached the field, not 48 bytes of UTF-8.
        EXPECT_NE(bytes[47], 0);
        EXPECT_TRUE(AllZero(bytes, 48, 51));
        EXPECT_EQ(ReadTextField(field), c.kept);
    }
}

// --- Sample and .ext records ---

TEST(SampleRecord, AnalogCodesThenDigitalBitsLeastSignificantFirst) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> codes;
        std::vector<std::uint8_t> bits;
        Bytes record;
    };
    // Analog codes are four bytes each, least significant first: 0x11223344 gives 44 33 22 11 and
    // -2 gives FE FF FF FF. Digital bits pack from bit 0: {1, 0, 1} gives 0x05, bits 0 and 7 give
    // 0x81, and channel 8 lands in bit 0 of the next byte.
    const Case cases[] = {
        {"no digital channel", {0x11223344, -2}, {}, {0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"channel 40 is bit 0 of the second digital byte",
         {1, 2},
         {0, 0, 0, 0, 0, 0, 0, 0, 1},
         {1, 0, 0, 0, 2, 0, 0, 0, 0x00, 0x01}},
        {"first and last bit of a byte", {7}, {1, 0, 0, 0, 0, 0, 0, 1, 0}, {7, 0, 0, 0, 0x81, 0x00}},
        {"no analog channel", {}, {1, 0, 1}, {0x05}},
        {"all 64 digital channels",
         {},
         std::vector<std::uint8_t>(64, 1),
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    constexpr std::uint8_t kGuard = 0xEE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int nA = static_cast<int>(c.codes.size());
        const int nD = static_cast<int>(c.bits.size());
        // The case's expected bytes must match the size the format gives for these counts, so an
        // inconsistent case stops here.
        ASSERT_EQ(SampleRecordSize(nA, nD), static_cast<std::int64_t>(c.record.size()));
        // One guard byte after the record: nothing may be written beyond its size.
        Bytes out(c.record.size() + 1, kGuard);

        EncodeSampleRecord(c.codes.data(), nA, c.bits.data(), nD, out.data());

        EXPECT_EQ(Bytes(out.begin(), out.end() - 1), c.record);
        EXPECT_EQ(out.back(), kGuard);
    }
}

// Two analog and nine digital channels: the .ext record is max, min of each analog code (int32), then
// max, min of each digital bit (one byte each).
class ExtRecordFold : public testing::Test {
protected:
    static constexpr int kAnalog = 2;
    static constexpr int kDigital = 9;
    static constexpr std::size_t kSampleSize = 10; // 4 x 2 + 2
    static constexpr std::size_t kExtSize = 34;    // 8 x 2 + 2 x 9

    // Encodes one 10-byte sample record through the same encoder the format uses.
    Bytes Sample(std::int32_t code0, std::int32_t code1, const std::array<std::uint8_t, kDigital>& bits) {
        Bytes record(kSampleSize);
        const std::int32_t codes[kAnalog] = {code0, code1};
        EncodeSampleRecord(codes, kAnalog, bits.data(), kDigital, record.data());
        return record;
    }

    // Reads the finished record through TakeRecord, with a guard byte after it to catch writes
    // past the 34 bytes. After a take, IsComplete is false again and a new run begins.
    Bytes Take() {
        Bytes out(kExtSize + 1, 0xEE);
        builder.TakeRecord(out.data());
        EXPECT_EQ(out.back(), 0xEE) << "written beyond the .ext record";
        out.pop_back();
        return out;
    }

    // gtest builds a fresh fixture for each TEST_F, so every test starts with a new builder.
    ExtRecordBuilder builder{kAnalog, kDigital};
};

TEST_F(ExtRecordFold, HoldsMaxThenMinOfEachChannelOverItsHundredSamples) {
    // A run is 100 samples: IsComplete stays false before each add and turns true only after the
    // hundredth.
    for (int k = 0; k < 100; ++k) {
        EXPECT_FALSE(builder.IsComplete());
        // Channel 0 spans -50..49; channel 1 is negative throughout, so a fold that starts from zero shows.
        // Digital 0 is always set, 1 never, 2 toggles, 8 (channel 40) is set only by the last sample.
        const std::uint8_t toggle = k % 2;
        const std::uint8_t last = k == 99 ? 1 : 0;
        builder.AddSampleRecord(Sample(k - 50, -3 * (k + 1), {1, 0, toggle, 0, 0, 0, 0, 0, last}).data());
    }
    EXPECT_TRUE(builder.IsComplete());

    const Bytes record = Take();

    // Channel 0 is k - 50 for k = 0..99, so max 49 and min -50. Channel 1 is -3(k + 1), from -3
    // down to -300.
    EXPECT_EQ(Load<std::int32_t>(record, 0), 49);
    EXPECT_EQ(Load<std::int32_t>(record, 4), -50);
    EXPECT_EQ(Load<std::int32_t>(record, 8), -3);
    EXPECT_EQ(Load<std::int32_t>(record, 12), -300);
    const Bytes digital(record.begin() + 16, record.end());
    // Max and min per digital channel: always-set gives 1,1, never-set gives 0,0, toggling gives
    // 1,0, and channel 8 set only at the end gives 1,0.
    const Bytes expected = {1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(digital, expected);
}

// Records folded in batches, however the run is cut, give the record of folding them one at a time.
TEST_F(ExtRecordFold, RecordsFoldedInBatchesGiveTheRecordOfOneAtATime) {
    Bytes records;
    for (int k = 0; k < 100; ++k) {
        const std::uint8_t toggle = k % 2;
        const std::uint8_t first = k == 0 ? 1 : 0;
        const std::uint8_t last = k == 99 ? 1 : 0;
        // The codes are scattered by k * 37 % 101, and channel 1 uses (-3(k + 1)) % 17, which C++
        // keeps in -16..0. The special -7 at k = 63 lands mid-run, and channel 3 is set only by
        // the first sample.
        const Bytes sample = Sample((k * 37) % 101 - 50, k == 63 ? -7 : -3 * (k + 1) % 17,
                                    {1, 0, toggle, first, 0, 0, 0, 0, last});
        records.insert(records.end(), sample.begin(), sample.end());
    }
    // 10 bytes per record, the same as kSampleSize.
    const std::size_t size = records.size() / 100;
    for (int k = 0; k < 100; ++k)
        builder.AddSampleRecord(records.data() + k * size);
    // The one-at-a-time result is the reference. Take also resets the builder for the batched
    // runs.
    const Bytes expected = Take();
    // Every cut sums to 100, so each ends a run. The batch of 0 must add nothing.
    const std::vector<std::vector<int>> cuts = {{100}, {1, 99}, {37, 62, 1}, {2, 0, 49, 49}};
    for (const std::vector<int>& cut : cuts) {
        int done = 0;
        for (const int count : cut) {
            builder.AddSampleRecords(records.data() + done * size, count);
            done += count;
        }
        EXPECT_TRUE(builder.IsComplete());
        // Only the first and last batch sizes are printed, enough to tell the cuts apart.
        EXPECT_EQ(Take(), expected) << "batches of " << cut.front() << ", " << cut.back();
    }
}

TEST_F(ExtRecordFold, EachRunStartsAfresh) {
    for (int k = 0; k < 100; ++k) {
        // The first run uses codes and bits far from those of the second, so values carried over
        // would show.
        builder.AddSampleRecord(Sample(1000 + k, -1000 - k, {1, 1, 1, 1, 1, 1, 1, 1, 1}).data());
    }
    // The first record is dropped: only the reset matters here.
    Take();
    // Taking the record resets the sample count, so the new run is not complete at once.
    EXPECT_FALSE(builder.IsComplete());

    for (int k = 0; k < 100; ++k) {
        builder.AddSampleRecord(Sample(5, 6, {0, 0, 0, 0, 0, 0, 0, 0, 0}).data());
    }
    EXPECT_TRUE(builder.IsComplete());
    const Bytes record = Take();

    // Max and min both equal the constant codes: nothing from the earlier run (1000.. or -1000..)
    // remains.
    EXPECT_EQ(Load<std::int32_t>(record, 0), 5);
    EXPECT_EQ(Load<std::int32_t>(record, 4), 5);
    EXPECT_EQ(Load<std::int32_t>(record, 8), 6);
    EXPECT_EQ(Load<std::int32_t>(record, 12), 6);
    // All digital max/min bytes are zero although every bit was set in the first run.
    EXPECT_TRUE(AllZero(record, 16, 34));
}

// --- The pair writer of the tests ---

Bytes ReadFile(const std::string& path) {
    // Reads the whole file in binary. If the file cannot be opened, the result is empty and the
    // size ASSERT below fails.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A GV_2X pair of 3 analog and 10 digital channels: sample records of 14 bytes, .ext records of 44 bytes,
// headers of 34,929 and 23 bytes; 250 samples make two whole runs.
TEST(SessionPairWriter, WritesAGv2xPairThatDecodesToItsNumbers) {
    struct Case {
        const char* what;
        std::function<void(testsupport::SessionPairRecipe&)> adjust;
        std::uint64_t gvSize;
        std::uint64_t extSize;
        std::int64_t storedCount;
    };
    // 250 samples make two whole runs of 100, so two .ext records, and the last 50 samples add
    // none.
    const Case cases[] = {
        {"as recorded", [](auto&) {}, 34929 + 250 * 14, 23 + 2 * 44, 250},
        {"short .ext", [](auto& s) { s.extRecordCount = 1; }, 34929 + 250 * 14, 23 + 1 * 44, 250},
        {"trailing partial record", [](auto& s) { s.trailingBytes = 9; }, 34929 + 250 * 14 + 9, 23 + 2 * 44,
         250},
        {"stored count differs", [](auto& s) { s.storedSampleCount = 300; }, 34929 + 250 * 14, 23 + 2 * 44,
         300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new temporary directory for each case, so files from one case never meet the next.
        const testsupport::TempDir dir;
        testsupport::SessionPairRecipe recipe;
        recipe.version = kGv2x;
        recipe.analogCount = 3;
        recipe.digitalCount = 10;
        recipe.sampleCount = 250;
        recipe.sessionId = 77;
        recipe.deviceId = 88;
        recipe.startTime = 1e15;
        recipe.samplePeriod = 500;
        c.adjust(recipe);

        // Only the .gv path is passed in. The test expects the .ext file beside it with the same
        // stem.
        testsupport::WriteSessionPair(dir.File("s.gv"), recipe);

        const Bytes gv = ReadFile(dir.File("s.gv"));
        const Bytes ext = ReadFile(dir.File("s.ext"));
        ASSERT_EQ(gv.size(), c.gvSize);
        ASSERT_EQ(ext.size(), c.extSize);
        EXPECT_EQ(VersionFromTag(gv.data()), kGv2x);
        EXPECT_EQ(Fields(DecodeSessionRecord(kGv2x, gv.data() + 5)),
                  Fields(SessionRecord{77, 88, c.storedCount, 3, 10, 1e15, 1e15 + 125000, 500}));
        EXPECT_EQ(Fields(DecodeExtFileHeader(kGv2x, ext.data())),
                  Fields(ExtFileHeader{77, 88, c.storedCount, 3, 10}));
        // (3500 + 9) / 14 = 250 with 9 left over, so the count from the file size is 250 in all
        // four cases.
        EXPECT_EQ(SampleCountOfFile(gv.size(), kGv2x, 14), 250);
    }
}

} // namespace
