/*
 * Headers are encoded from a SessionRecord in the recipe's version and may then be patched.
 * Per-channel values from the recipe's functions are then encoded into sample records; these are
 * written to the .gv and folded into summary records for the .ext, unless the recipe writes
 * summaries itself. A sparse hole and trailing bytes shape the end of the .gv, and both files are
 * flushed and checked before returning.
 */
#include "tests/support/SessionPairWriter.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace testsupport {

namespace {

struct FileCloser {
    // Files close on scope exit even when a later write throws; fclose's result is not checked, so
    // the explicit flushes at the end report write errors.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForWrite(const std::string& path) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw std::runtime_error("cannot create " + path);
    return file;
}

void Write(std::FILE* file, const void* data, std::size_t size) {
    // A zero size writes nothing, so an empty vector (whose data() may be null) never reaches
    // fwrite.
    if (size && std::fwrite(data, 1, size, file) != size)
        throw std::runtime_error("cannot write a session fixture");
}

std::vector<std::uint8_t> EncodeHeader(const SessionPairRecipe& recipe, const SessionRecord& record) {
    auto analog = std::make_unique<AnalogSettingsBlock>();
    auto digital = std::make_unique<DigitalSettingsBlock>();
    // Zeroed first so every field the settings function leaves alone, and any padding, is encoded
    // as zero.
    std::memset(analog.get(), 0, sizeof *analog);
    std::memset(digital.get(), 0, sizeof *digital);
    (recipe.settings ? recipe.settings : DefaultSettings)(*analog, *digital);
    // kGv1x narrows the record and both tables to their v1 forms; any other version not listed
    // uses the current encoder.
    switch (recipe.version) {
    case kGv1x:
        return EncodeSessionFileHeaderV1(ToSessionRecordV1(record), ToSettingsV1(*analog),
                                         ToSettingsV1(*digital));
    case kGv2x:
        return EncodeSessionFileHeaderV2(ToSessionRecordV2(record), *analog, *digital);
    default:
        return EncodeSessionFileHeader(record, *analog, *digital);
    }
}

template <typename Block>
void CopyNames(const Block& from, auto& to) {
    // Copies as many bytes as the destination's Name holds, so the source array must be at least
    // that large.
    std::memcpy(to.Name, from.Name, sizeof to.Name);
}

} // namespace

std::int32_t DefaultCode(int channel, std::int64_t sample) {
    // Channel c's codes stay in [c*1000, c*1000+2000] for non-negative samples: channel 0 at
    // sample 0 gives 1000 + 0 - 1000 = 0, and channel 1 at sample 500 gives 2000 + 2000 - 1000 =
    // 3000.
    return static_cast<std::int32_t>((channel + 1) * 1000 + (sample * (channel + 3)) % 2001 - 1000);
}

bool DefaultBit(int digitalChannel, std::int64_t sample) {
    // Digital channel j holds each value for j+1 samples: j=0 alternates 0,1,0,1 and j=2 gives
    // 0,0,0,1,1,1.
    return (sample / (digitalChannel + 1)) % 2 == 1;
}

void DefaultSettings(AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
    for (int i = 0; i < kAnalogSlots; ++i) {
        // Widths cycle 1..3 and line types 0..4 so that neighbouring channels differ.
        analog.LineWidth[i] = 1 + i % 3;
        analog.LineType[i] = i % 5;
        // 8*i is cast to BYTE, so the red part wraps modulo 256.
        analog.Color[i] = static_cast<std::int32_t>(RGB(static_cast<BYTE>(8 * i), 0, 255));
        analog.KY[i] = 1;
        analog.KSeek[i] = 0.5;
        analog.Visible[i] = 1;
        analog.Nominal[i] = 100;
        analog.Gain[i] = 0.5;
        analog.Offset[i] = 1;
        // Names are "A" plus the slot number: A0, A1, and so on.
        WriteTextField(analog.Name[i], std::string(1, 'A').append(std::to_string(i)));
        WriteTextField(analog.Unit[i], "V");
    }
    for (int j = 0; j < kDigitalSlots; ++j) {
        digital.LineWidth[j] = 1;
        digital.LineType[j] = 0;
        digital.Color[j] = static_cast<std::int32_t>(RGB(0, static_cast<BYTE>(4 * j), 0));
        digital.KY[j] = 1;
        digital.KSeek[j] = 0.9;
        digital.Visible[j] = 1;
        digital.Gain[j] = 0.1;
        WriteTextField(digital.Name[j], std::string(1, 'D').append(std::to_string(j)));
    }
}

AnalogSettingsBlockV1 ToSettingsV1(const AnalogSettingsBlock& a) {
    // Value-initialised, so v1 fields with no counterpart stay zero; LineWidth and LineType are
    // not carried over.
    AnalogSettingsBlockV1 v1{};
    for (int i = 0; i < kAnalogSlots; ++i) {
        v1.Color[i] = a.Color[i];
        v1.KY[i] = a.KY[i];
        v1.KSeek[i] = a.KSeek[i];
        v1.Visible[i] = a.Visible[i];
        v1.Nominal[i] = a.Nominal[i];
        v1.Gain[i] = a.Gain[i];
        v1.Offset[i] = a.Offset[i];
    }
    CopyNames(a, v1);
    std::memcpy(v1.Unit, a.Unit, sizeof v1.Unit);
    return v1;
}

DigitalSettingsBlockV1 ToSettingsV1(const DigitalSettingsBlock& d) {
    DigitalSettingsBlockV1 v1{};
    for (int j = 0; j < kDigitalSlots; ++j) {
        v1.Color[j] = d.Color[j];
        v1.KY[j] = d.KY[j];
        v1.KSeek[j] = d.KSeek[j];
        v1.Visible[j] = d.Visible[j];
        v1.Gain[j] = d.Gain[j];
    }
    CopyNames(d, v1);
    return v1;
}

void WriteSessionPair(const std::string& gvPath, const SessionPairRecipe& recipe) {
    const int nA = recipe.analogCount;
    const int nD = recipe.digitalCount;
    const std::int64_t n = recipe.sampleCount;
    // What the header claims defaults to what is written: 1000 samples of 1000 µs from 1.6e15 give
    // an end time of 1.6e15 + 1e6.
    const SessionRecord record{
        recipe.sessionId,
        recipe.deviceId,
        recipe.storedSampleCount.value_or(n),
        nA,
        nD,
        recipe.startTime,
        recipe.storedEndTime.value_or(recipe.startTime + static_cast<double>(n) * recipe.samplePeriod),
        recipe.samplePeriod};
    std::vector<std::uint8_t> gvHeader = EncodeHeader(recipe, record);
    // Patching after encoding lets a test place bytes the encoder itself would never produce.
    if (recipe.patchGvHeader)
        recipe.patchGvHeader(gvHeader);
    std::vector<std::uint8_t> extHeader = EncodeExtFileHeader(
        recipe.version, ExtFileHeader{recipe.sessionId, recipe.deviceId, record.SampleCount, nA, nD});
    if (recipe.patchExtHeader)
        recipe.patchExtHeader(extHeader);

    const File gv = OpenForWrite(gvPath);
    const File ext = OpenForWrite(ExtPathOf(gvPath));
    Write(gv.get(), gvHeader.data(), gvHeader.size());
    Write(ext.get(), extHeader.data(), extHeader.size());

    const auto& code = recipe.code ? recipe.code : DefaultCode;
    const auto& bit = recipe.bit ? recipe.bit : DefaultBit;
    const auto recordSize = static_cast<std::size_t>(SampleRecordSize(nA, nD));
    // The default counts only whole runs, truncated: with 100 samples per record, 1050 samples
    // give 10 records.
    const std::int64_t extRecords = recipe.extRecordCount.value_or(n / kSamplesPerExtRecord);
    std::vector<std::uint8_t> sample(recordSize);
    std::vector<std::uint8_t> summary(static_cast<std::size_t>(ExtRecordSize(nA, nD)));
    std::vector<std::int32_t> codes(static_cast<std::size_t>(nA));
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(nD));
    ExtRecordBuilder builder(nA, nD);
    std::int64_t extWritten = 0;
    const bool foldSummary = !recipe.extRecord;
    // With a direct .ext writer and sparse samples, nothing would be written from the samples, so
    // the loop does not run at all.
    for (std::int64_t k = 0; k < n && (foldSummary || !recipe.sparseSamples); ++k) {
        for (int i = 0; i < nA; ++i)
            codes[i] = code(i, k);
        for (int j = 0; j < nD; ++j)
            bits[j] = bit(j, k) ? 1 : 0;
        EncodeSampleRecord(codes.data(), nA, bits.data(), nD, sample.data());
        if (!recipe.sparseSamples)
            Write(gv.get(), sample.data(), sample.size());
        if (!foldSummary)
            continue;
        builder.AddSampleRecord(sample.data());
        if (builder.IsComplete()) {
            builder.TakeRecord(summary.data());
            // Completed records beyond extRecords are built but not written, which gives a short
            // .ext; asking for more than can be folded writes only those that complete.
            if (extWritten++ < extRecords)
                Write(ext.get(), summary.data(), summary.size());
        }
    }
    // Runs only when the recipe writes summary records itself; each record is filled in place by
    // the recipe and then written.
    for (std::int64_t r = 0; !foldSummary && r < extRecords; ++r) {
        recipe.extRecord(r, summary.data());
        Write(ext.get(), summary.data(), summary.size());
    }
    // The partial record is trailingBytes copies of 0x5A.
    const std::vector<std::uint8_t> partial(static_cast<std::size_t>(recipe.trailingBytes), 0x5A);
    if (recipe.sparseSamples) {
        // The hole ends where the last sample would end: the header size plus n times the record
        // size.
        const long end = static_cast<long>(gvHeader.size() + static_cast<std::uint64_t>(n) * recordSize);
        // The flush is done first so a buffered write error surfaces here, before the position
        // moves past the header.
        if (std::fflush(gv.get()) != 0 || std::fseek(gv.get(), end, SEEK_SET) != 0)
            throw std::runtime_error("cannot write a session fixture");
        if (partial.empty()) {
            // A hole must end in a written byte to give the file its length.
            const std::uint8_t zero = 0;
            // With no trailing bytes, one zero written at end-1 makes the file length exactly end.
            if (std::fseek(gv.get(), end - 1, SEEK_SET) != 0)
                throw std::runtime_error("cannot write a session fixture");
            Write(gv.get(), &zero, 1);
        }
    }
    // Trailing bytes follow either the written samples or the hole.
    Write(gv.get(), partial.data(), partial.size());
    // Both flushes are checked, because the closer ignores fclose's result.
    if (std::fflush(gv.get()) != 0 || std::fflush(ext.get()) != 0)
        throw std::runtime_error("cannot write a session fixture");
}

} // namespace testsupport
