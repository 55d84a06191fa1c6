/*
 * Hands each address to the opener installed through InstallUrlOpener or, when none is, to a
 * function-local desktop opener built on QDesktopServices.
 */
#include "platform/ui/UrlOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace platform {
namespace {

class DesktopUrlOpener : public UrlOpener {
public:
    void Open(std::string_view url) override {
        // fromUserInput turns a bare host name into a web address and an absolute path into a file
        // URL.
        const QString text = QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()));
        QDesktopServices::openUrl(QUrl::fromUserInput(text));
    }
};

UrlOpener* installed = nullptr;

} // namespace

void OpenUrl(std::string_view url) {
    static DesktopUrlOpener desktop;
    (installed ? *installed : static_cast<UrlOpener&>(desktop)).Open(url);
}

void InstallUrlOpener(UrlOpener* opener) {
    installed = opener;
}

} // namespace platform
