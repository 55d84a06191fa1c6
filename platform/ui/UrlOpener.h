#pragma once

// Opening a web address or a file with the desktop's own program for it. The program opens through the
// desktop's services; tests install an opener that records the addresses instead.

#include <string_view>

namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens the address (UTF-8); whether the desktop managed to is not reported.
    virtual void Open(std::string_view url) = 0;
};

// Opens the address with the installed opener.
void OpenUrl(std::string_view url);

// Installs the opener (null goes back to the desktop's); the caller keeps it alive while installed.
void InstallUrlOpener(UrlOpener* opener);

} // namespace platform
