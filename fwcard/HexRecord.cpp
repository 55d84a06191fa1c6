#include "fwcard/HexRecord.h"

#include "fwcard/Exceptions.h"
#include "platform/core/TextFormat.h"

#include <charconv>
#include <climits>
#include <string>

namespace fwcard {

namespace {

[[noreturn]] void RefuseRecord(int line, const std::string& reason) {
    throw HexLineError(line, reason);
}

// The next character of the stream, or false at its end.
bool ReadChar(std::istream& in, char& c, int line) {
    if (in.get(c))
        return true;
    if (in.bad())
        throw EFileStreamError(FormatText("Ошибка чтения файла HEX в строке %d", line));
    return false;
}

// The next byte of the record on line: two hexadecimal characters.
std::uint8_t ReadHexByte(std::istream& in, int line) {
    char text[2];
    for (char& c : text)
        if (!ReadChar(in, c, line))
            RefuseRecord(line, "запись оборвана концом файла");
    try {
        return static_cast<std::uint8_t>(HexToInt(std::string_view(text, sizeof text)));
    } catch (const EConvertError& error) {
        RefuseRecord(line, error.what());
    }
}

} // namespace

EConvertError HexLineError(int line, const std::string& reason) {
    return EConvertError(FormatText("Ошибка в строке %d файла HEX: %s", line, reason.c_str()));
}

int HexToInt(std::string_view text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    if (text.empty() || stop != end || error != std::errc{} || value > INT_MAX)
        throw EConvertError(FormatText("«%.*s» не является шестнадцатеричным числом",
                                       static_cast<int>(text.size()), text.data()));
    return static_cast<int>(value);
}

bool ReadHexRecord(std::istream& in, HexRecord& record, int& line) {
    record = HexRecord{};
    for (char c = 0; c != ':';) {
        if (!ReadChar(in, c, line))
            return false;
        if (c == '\n')
            ++line;
    }

    // Every byte of a record, its checksum included, adds up to zero modulo 256.
    std::uint8_t sum = 0;
    const auto next = [&] {
        const std::uint8_t byte = ReadHexByte(in, line);
        sum = static_cast<std::uint8_t>(sum + byte);
        return byte;
    };
    record.Count = next();
    const std::uint8_t addressHigh = next();
    record.Address = static_cast<std::uint16_t>(addressHigh << 8 | next());
    record.Type = next();
    for (std::size_t i = 0; i < record.Count; ++i)
        record.Data[i] = next();
    const std::uint8_t checksum = next();

    if (sum != 0) {
        const auto expected = static_cast<std::uint8_t>(checksum - sum);
        RefuseRecord(line, FormatText("контрольная сумма записи 0x%02X, а должна быть 0x%02X",
                                      unsigned{checksum}, unsigned{expected}));
    }
    if (record.Type == kHexExtendedSegmentAddressRecord)
        RefuseRecord(line, "запись сегментного адреса (тип 02) не поддерживается, адрес старших разрядов "
                           "задаётся только записью линейного адреса (тип 04)");
    // The image holds every processor word as 4 bytes, so the tool chain starts each data record at a
    // multiple of 4. A record that starts elsewhere begins inside a word: its groups of 4 bytes would
    // straddle two words, and loading them as whole words would move every byte to another address.
    if (record.Type == kHexDataRecord && record.Address % 4 != 0)
        RefuseRecord(line, FormatText("запись данных с адреса 0x%04X начинается внутри слова процессора, "
                                      "а каждое слово занимает 4 байта с адреса, кратного 4",
                                      unsigned{record.Address}));
    return true;
}

} // namespace fwcard
