#include "platform/ui/FolderChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform {

namespace {

constexpr std::size_t kStartFolderMaximumBytes = 518;

bool ContinuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The start folder the caller asked for: at most kStartFolderMaximumBytes of it, never cut inside a
// character.
std::string_view RequestedStartFolder(const char* initialFolder) {
    if (!initialFolder)
        return {};
    const std::string_view text(initialFolder, strnlen(initialFolder, kStartFolderMaximumBytes + 1));
    std::size_t length = std::min(text.size(), kStartFolderMaximumBytes);
    while (length > 0 && length < text.size() && ContinuesCharacter(text[length]))
        --length;
    return text.substr(0, length);
}

// The folder the user confirmed, empty when the dialog was cancelled or went away with its owner.
QString ChosenFolder(QWidget* owner, const QString& startFolder) {
    const QPointer<QFileDialog> dialog = new QFileDialog(owner);
    dialog->setFileMode(QFileDialog::Directory);
    // Qt's own dialog behaves the same on every desktop.
    dialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog->setDirectory(startFolder);
    dialog->exec();
    QString chosen;
    if (dialog && dialog->result() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = dialog->selectedFiles().front();
    delete dialog.data();
    return chosen;
}

} // namespace

BOOL BrowseForFolder(QWidget* owner, const char* initialFolder, char* buffer, int bufferSize) {
    if (!buffer || bufferSize < kFolderPathBufferMinimum)
        return FALSE;
    buffer[0] = '\0';
    const std::string_view requested = RequestedStartFolder(initialFolder);
    const QString startFolder =
        requested.empty() ? QDir::currentPath()
                          : QString::fromUtf8(requested.data(), static_cast<qsizetype>(requested.size()));

    const QString chosen = ChosenFolder(owner, startFolder);
    if (chosen.isEmpty())
        return FALSE;
    const QFileInfo folder(chosen);
    if (!folder.isDir())
        return FALSE;
    const QByteArray path = QDir::cleanPath(folder.absoluteFilePath()).toUtf8();
    // A path cut to the buffer would name another folder.
    if (path.size() >= bufferSize)
        return FALSE;
    std::memcpy(buffer, path.constData(), static_cast<std::size_t>(path.size()) + 1);
    return TRUE;
}

} // namespace platform
