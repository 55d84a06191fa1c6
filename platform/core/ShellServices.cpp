/*
 * Shell() hands out the services installed through InstallShellServices, held in an atomic pointer
 * so any thread can swap or read them, or else a silent fallback that draws, refreshes and beeps
 * nothing. The fallback's plain boxes answer DeclinedAnswer, reading only the button bits of type.
 */
#include "platform/core/ShellServices.h"

#include <atomic>

namespace platform {

namespace {

class SilentShell final : public ShellServices {
public:
    int MessageBox(std::string_view, std::string_view, UINT type) override { return DeclinedAnswer(type); }
    // IDNO whatever the type, as the program's question box answers when none can be shown.
    int XMessageBox(std::string_view, std::string_view, UINT) override { return IDNO; }
    void RedrawViews() override {}
    void RefreshCursor() override {}
    void Beep() override {}
};

std::atomic<ShellServices*> g_installed{nullptr};

} // namespace

int DeclinedAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

ShellServices& Shell() {
    static SilentShell silent;
    ShellServices* installed = g_installed.load();
    return installed ? *installed : silent;
}

void InstallShellServices(ShellServices* services) {
    g_installed.store(services);
}

} // namespace platform
