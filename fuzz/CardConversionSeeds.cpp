// Seeds of the card conversion target: small cards from the tests' card file builder, with sessions of the
// channel layouts the recorder writes, a ring that wraps, missing blocks, a block of another session inside
// a run, and a card with no session.

#include "card/RgdSamples.h"
#include "card/format/RgdHeader.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/SeedFolder.h"
#include "tests/support/CardFileBuilder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

namespace {

using testsupport::CardFileBuilder;
using testsupport::RgdSampleValues;

constexpr std::uint64_t kRingPages = 48;
constexpr std::uint32_t kTableEntries = 4;

CardFileBuilder SmallCard() {
    const std::uint64_t headerAndTablePages = 1 + kTableEntries * kRgdSessionHeaderPages;
    return CardFileBuilder::Formatted((headerAndTablePages + kRingPages) * kRgdPageSize, kTableEntries);
}

RgdSessionHeader Session(std::uint16_t id) {
    RgdSessionHeader header = testsupport::ValidRgdSessionHeader();
    header.SessionId = id;
    return header;
}

// A block of the session full of samples that differ from block to block.
std::vector<std::uint8_t> Payload(const RgdSessionHeader& header, std::uint32_t number) {
    std::vector<RgdSampleValues> samples(static_cast<std::size_t>(RgdSampleLayout(header).SamplesPerBlock()));
    for (std::size_t s = 0; s < samples.size(); ++s) {
        for (int j = 0; j < header.AnalogCount; ++j) {
            const int width = header.Analog[j].Width < 0 ? -header.Analog[j].Width : header.Analog[j].Width;
            const std::int64_t span = std::int64_t{1} << (width - 1);
            const std::int64_t code = static_cast<std::int64_t>(number * 37 + s * 11 + j * 5) % span;
            samples[s].Codes.push_back(
                static_cast<std::int32_t>(header.Analog[j].Width < 0 ? code - span / 2 : code));
        }
        samples[s].Bits = number * 3 + s;
    }
    return testsupport::PackRgdSamples(header, samples);
}

// The session's blocks with these numbers on consecutive ring pages from ringIndex on, wrapping.
void PutBlocks(CardFileBuilder& card, std::uint32_t entry, const RgdSessionHeader& header,
               std::uint64_t ringIndex, const std::vector<std::uint32_t>& numbers) {
    card.SessionHeader(entry, header);
    for (const std::uint32_t number : numbers)
        card.Block(ringIndex++ % kRingPages, {header.SessionId, number}, Payload(header, number));
}

void Add(const SeedFolder& seeds, const std::string& name, const CardFileBuilder& card) {
    const std::string path = seeds.Scratch("data.rgd");
    card.Write(path);
    seeds.Add(name, ReadWholeFile(path));
    std::filesystem::remove(path);
}

} // namespace

void WriteSeeds(const SeedFolder& seeds) {
    Add(seeds, "no-session", SmallCard());

    CardFileBuilder two = SmallCard();
    PutBlocks(two, 0, Session(12), 0, {1, 2, 3, 4, 5});
    PutBlocks(two, 1, Session(13), 5, {1, 2, 3});
    Add(seeds, "two-sessions", two);

    CardFileBuilder wrapped = SmallCard();
    PutBlocks(wrapped, 0, Session(20), 40, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    PutBlocks(wrapped, 1, Session(21), 4, {7, 8});
    Add(seeds, "wrapped-ring", wrapped);

    CardFileBuilder missing = SmallCard();
    PutBlocks(missing, 0, Session(30), 0, {1, 2, 4, 9});
    PutBlocks(missing, 1, Session(31), 4, {1});
    Add(seeds, "missing-blocks", missing);

    CardFileBuilder inside = SmallCard();
    PutBlocks(inside, 0, Session(40), 0, {1, 2, 3});
    PutBlocks(inside, 1, Session(41), 3, {1});
    PutBlocks(inside, 0, Session(40), 4, {4, 5});
    PutBlocks(inside, 2, Session(42), 6, {1});
    Add(seeds, "other-session-inside-a-run", inside);

    // Widths of every container size, signed and unsigned, and a session of digital channels alone.
    RgdSessionHeader widths = Session(50);
    widths.AnalogCount = 4;
    widths.DigitalCount = 9;
    widths.Analog[0] = {1, 0, 100, 50, 0, 8};
    widths.Analog[1] = {2, -3, 5000, 2500, -5000, -24};
    widths.Analog[2] = {3, 1, 10, 5, -10, 32};
    widths.Analog[3] = {4, 0, 20, 10, -20, -16};
    RgdSessionHeader digital = Session(51);
    digital.AnalogCount = 0;
    digital.DigitalCount = 16;
    CardFileBuilder layouts = SmallCard();
    PutBlocks(layouts, 0, widths, 0, {1, 2, 3});
    PutBlocks(layouts, 1, digital, 3, {1, 2, 3, 4});
    PutBlocks(layouts, 2, Session(52), 7, {1});
    Add(seeds, "channel-layouts", layouts);
}

} // namespace fuzz
