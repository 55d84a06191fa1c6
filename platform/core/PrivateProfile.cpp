#include "platform/core/PrivateProfile.h"

#include "platform/core/Cp1251.h"
#include "platform/core/StagedFile.h"
#include "platform/core/StagingTemporary.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view kWhitespace = " \t\v\f\r";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

enum class LineKind { Other, Section, Key };

// One line of the file, as offsets into the whole text.
struct ProfileLine {
    LineKind kind = LineKind::Other;
    std::string_view name;      // the section or key name, trimmed
    std::size_t valueBegin = 0; // Key: where the trimmed value starts
    std::size_t contentEnd = 0; // where the line's text ends, before its line break
    std::size_t end = 0;        // where the next line starts
    bool hasLineBreak = false;
};

ProfileLine ClassifyLine(std::string_view text, std::size_t begin, std::size_t contentEnd) {
    ProfileLine line;
    line.contentEnd = contentEnd;
    const std::string_view content = text.substr(begin, contentEnd - begin);
    const std::string_view trimmed = Trim(content);
    if (trimmed.starts_with('[')) {
        const std::size_t close = trimmed.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = Trim(trimmed.substr(1, close - 1));
        }
        return line;
    }
    if (trimmed.starts_with(';'))
        return line;
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return line;
    line.kind = LineKind::Key;
    line.name = Trim(content.substr(0, equals));
    const std::size_t afterEquals = begin + equals + 1;
    const std::size_t valueOffset =
        text.substr(afterEquals, contentEnd - afterEquals).find_first_not_of(kWhitespace);
    line.valueBegin = valueOffset == std::string_view::npos ? contentEnd : afterEquals + valueOffset;
    return line;
}

// The file's text split into classified lines; a byte order mark at the start is kept but not parsed.
class ProfileText {
public:
    explicit ProfileText(std::string_view text) : m_text(text) {
        std::size_t begin = text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
        while (begin < text.size()) {
            const std::size_t newline = text.find('\n', begin);
            const bool hasLineBreak = newline != std::string_view::npos;
            const std::size_t lineEnd = hasLineBreak ? newline : text.size();
            const std::size_t contentEnd =
                (hasLineBreak && lineEnd > begin && text[lineEnd - 1] == '\r') ? lineEnd - 1 : lineEnd;
            ProfileLine line = ClassifyLine(text, begin, contentEnd);
            line.end = hasLineBreak ? newline + 1 : text.size();
            line.hasLineBreak = hasLineBreak;
            m_lines.push_back(line);
            begin = line.end;
        }
    }

    // Where a key stands, or would be added, inside the first occurrence of a section.
    struct Place {
        std::optional<std::size_t> keyLine;
        std::size_t lastKeyOrHeader = 0; // the section's last key, or its header when it has none
    };

    std::optional<Place> Find(std::string_view section, std::string_view key) const {
        std::size_t i = 0;
        while (i < m_lines.size() &&
               !(m_lines[i].kind == LineKind::Section && SameName(m_lines[i].name, section)))
            ++i;
        if (i == m_lines.size())
            return std::nullopt;
        Place place{std::nullopt, i};
        for (++i; i < m_lines.size() && m_lines[i].kind != LineKind::Section; ++i) {
            if (m_lines[i].kind != LineKind::Key)
                continue;
            place.lastKeyOrHeader = i;
            if (!place.keyLine && SameName(m_lines[i].name, key))
                place.keyLine = i;
        }
        return place;
    }

    const ProfileLine& Line(std::size_t index) const { return m_lines[index]; }

    std::string_view Value(const ProfileLine& line) const {
        return Trim(m_text.substr(line.valueBegin, line.contentEnd - line.valueBegin));
    }

    // The line break new lines get: the one that ends the file's first line.
    std::string_view LineBreak() const {
        const std::size_t newline = m_text.find('\n');
        return (newline != std::string_view::npos && newline > 0 && m_text[newline - 1] == '\r') ? "\r\n"
                                                                                                 : "\n";
    }

private:
    std::string_view m_text;
    std::vector<ProfileLine> m_lines;
};

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    // Closes now, reporting whether everything written reached the file.
    bool Close() { return close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

// The whole text of a regular file; nothing when it is missing, not a regular file or unreadable.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t count = read(file.Get(), buffer, sizeof buffer);
        if (count == 0)
            return text;
        if (count < 0 && errno != EINTR)
            return std::nullopt;
        if (count > 0)
            text.append(buffer, static_cast<std::size_t>(count));
    }
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool IsWritableName(std::string_view name) {
    return !name.empty() && Trim(name) == name && !HasLineBreak(name);
}

bool IsWritableSection(std::string_view section) {
    return IsWritableName(section) && section.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
    return IsWritableName(key) && key.find('=') == std::string_view::npos && !key.starts_with(';') &&
           !key.starts_with('[');
}

// A value reads back trimmed, so blanks at either end would come back as another value.
bool IsWritableValue(std::string_view value) {
    return Trim(value) == value && !HasLineBreak(value);
}

// The text with key set to value.
std::string WithValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value) {
    const ProfileText profile(text);
    const std::string_view lineBreak = profile.LineBreak();
    const std::optional<ProfileText::Place> place = profile.Find(section, key);
    std::string result;
    if (place && place->keyLine) {
        const ProfileLine& line = profile.Line(*place->keyLine);
        result.append(text.substr(0, line.valueBegin)).append(value).append(text.substr(line.contentEnd));
        return result;
    }
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    if (place) {
        const ProfileLine& last = profile.Line(place->lastKeyOrHeader);
        result.append(text.substr(0, last.end));
        if (!last.hasLineBreak)
            result.append(lineBreak);
        result.append(keyLine).append(lineBreak).append(text.substr(last.end));
        return result;
    }
    result.append(text);
    if (!text.empty() && !text.ends_with('\n'))
        result.append(lineBreak);
    result.append("[").append(section).append("]").append(lineBreak);
    result.append(keyLine).append(lineBreak);
    return result;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Overwrites the file itself with contents: for a file the user may write in a folder the user may not.
bool RewriteInPlace(const std::string& target, std::string_view contents) {
    Descriptor file(open(target.c_str(), O_WRONLY | O_CLOEXEC));
    return file.Get() >= 0 && WriteAll(file.Get(), contents) &&
           ftruncate(file.Get(), static_cast<off_t>(contents.size())) == 0 && fsync(file.Get()) == 0 &&
           file.Close();
}

// Whether the user may not make files in the folder of path.
bool FolderClosedToUser(const std::string& path) {
    return access(FolderOf(path).c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM);
}

// Replaces the file at path (following a symbolic link to the file itself) by contents, keeping its
// permission bits.
bool ReplaceFile(const std::string& path, std::string_view contents) {
    std::error_code error;
    const std::string target = std::filesystem::canonical(path, error).string();
    struct stat status {};
    if (error || stat(target.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        access(target.c_str(), W_OK) != 0)
        return false;
    StagedFile file = StagedFile::Open(target);
    if (!file) {
        // Only a folder closed to the user is worth the risk of a half-written file; any other reason
        // (a full disk, a read-only file system) would fail the rewrite as well, or worse, halfway.
        return FolderClosedToUser(target) && RewriteInPlace(target, contents);
    }
    return file.Write(contents.data(), contents.size()) && file.Close() && file.Place();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Nothing when the text does not start with a number.
std::optional<int> LeadingInt(std::string_view text) {
    std::size_t pos = text.find_first_not_of(kWhitespace);
    if (pos == std::string_view::npos)
        return std::nullopt;
    const bool negative = text[pos] == '-';
    if (text[pos] == '-' || text[pos] == '+')
        ++pos;
    if (pos == text.size() || !IsDigit(text[pos]))
        return std::nullopt;
    // Accumulated as a magnitude that stops growing past the int range, so that any length of digits is safe.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(INT_MAX) + 1;
    std::int64_t magnitude = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos)
        magnitude = std::min(kLimit, magnitude * 10 + (text[pos] - '0'));
    if (negative)
        return static_cast<int>(-magnitude);
    return static_cast<int>(std::min<std::int64_t>(magnitude, INT_MAX));
}

} // namespace

bool ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view defaultValue, std::string& value) {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (text) {
        const ProfileText profile(*text);
        const std::optional<ProfileText::Place> place = profile.Find(section, key);
        if (place && place->keyLine) {
            value = Utf8Left(profile.Value(profile.Line(*place->keyLine)), kProfileValueMaxChars);
            return true;
        }
    }
    value = defaultValue;
    return false;
}

int ReadProfileInt(const std::string& path, std::string_view section, std::string_view key,
                   int defaultValue) {
    std::string value;
    if (!ReadProfileString(path, section, key, "", value))
        return defaultValue;
    return LeadingInt(value).value_or(defaultValue);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    if (!IsWritableSection(section) || !IsWritableKey(key) || !IsWritableProfileValue(value))
        return false;
    const std::string_view kept = Utf8Left(value, kProfileValueMaxChars);
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text)
        return false;
    const std::string updated = WithValue(*text, section, key, kept);
    return ReplaceFile(path, updated);
}

bool IsWritableProfileValue(std::string_view value) {
    // A value past the longest kept is stored cut, and the cut may leave blanks at its end that would not
    // read back: the value as stored must pass too.
    return IsWritableValue(value) && IsWritableValue(Utf8Left(value, kProfileValueMaxChars));
}

} // namespace platform
