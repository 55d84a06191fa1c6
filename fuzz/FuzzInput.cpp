/*
 * Splits one fuzz input into the files a target needs, joins such files back into one input, and
 * reads and writes whole files for the targets. SplitFiles consumes the input front to back, one
 * length prefix per file except the last; JoinFiles writes those prefixes, so splitting its output
 * gives back the same files.
 */
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fuzz {

namespace {

constexpr std::size_t kLengthBytes = 4;

std::uint32_t LoadLength(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace

std::vector<std::span<const std::uint8_t>> SplitFiles(std::span<const std::uint8_t> input,
                                                      std::size_t count) {
    std::vector<std::span<const std::uint8_t>> files;
    // Takes count - 1 prefixed files here, and none when count is 0 or 1; the last file is added
    // after the loop.
    while (files.size() + 1 < count) {
        // Fewer than four bytes left cannot hold a prefix, so they become this whole file and
        // every later file is empty.
        if (input.size() < kLengthBytes) {
            files.push_back(input);
            input = {};
            continue;
        }
        // The stated length is cut to what follows the prefix: with 10 bytes left and a prefix of
        // 100, the file gets 6 bytes and the input is left empty.
        const std::size_t length =
            std::min<std::size_t>(LoadLength(input.data()), input.size() - kLengthBytes);
        files.push_back(input.subspan(kLengthBytes, length));
        input = input.subspan(kLengthBytes + length);
    }
    if (count > 0)
        files.push_back(input);
    return files;
}

std::vector<std::uint8_t> JoinFiles(const std::vector<std::vector<std::uint8_t>>& files) {
    std::vector<std::uint8_t> input;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i + 1 < files.size()) {
            const auto length = static_cast<std::uint32_t>(files[i].size());
            for (std::size_t b = 0; b < kLengthBytes; ++b)
                input.push_back(static_cast<std::uint8_t>(length >> (8 * b)));
        }
        input.insert(input.end(), files[i].begin(), files[i].end());
    }
    return input;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check flushes the buffer, so a failed final write also reaches the abort.
    file.close();
    if (!file) {
        std::fprintf(stderr, "cannot write the fuzz input to %s\n", path.c_str());
        std::abort();
    }
}

} // namespace fuzz
