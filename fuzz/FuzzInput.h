#pragma once

// How a fuzz input that stands for several files is laid out: every file but the last is a 32-bit
// little-endian length and that many bytes; the last file takes the rest. A length past the end of the input
// gives that file what is left and the later files nothing, so every input splits.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

// The files of an input in the layout above, `count` of them.
std::vector<std::span<const std::uint8_t>> SplitFiles(std::span<const std::uint8_t> input, std::size_t count);

// The input that SplitFiles splits back into these files.
std::vector<std::uint8_t> JoinFiles(const std::vector<std::vector<std::uint8_t>>& files);

// The whole file at path; empty when it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// Replaces the file at path with bytes; aborts when it cannot, since the target would then fuzz nothing.
void WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace fuzz
