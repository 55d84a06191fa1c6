#pragma once

// The dialog "Форматирование ММС": the user picks the removable volume of the card reader, the size of the
// card file, the number of sessions and the size of the extended section; the file's layout is checked, the
// volume is formatted (FAT16) unless it is empty, and a fresh data.rgd is written into its root. Writing
// hands control back every 1,000 pages, so that the progress shows and the user can stop it; a stopped file
// is deleted. EjectDrive releases the card for the main form's eject command.

#include "fwcard/CardFileWriter.h"
#include "platform/core/VolumeService.h"

#include <QDialog>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace fwcard {

// Unmounts volume and ejects its medium (or powers its reader off), so that the card can be taken out; the
// reason when it stays, mostly a program that keeps a file or folder on it open.
platform::EjectResult EjectDrive(const platform::RemovableVolume& volume);

class TFormFormat : public QDialog {
public:
    explicit TFormFormat(QWidget* parent = nullptr);

    // Whether a card file is being written.
    bool IsWriting() const { return m_writing; }
    // The full path of the card file written when the dialog last ended with Accepted.
    const std::string& CreatedFile() const { return m_createdFile; }

    // Escape stops the writing instead of closing the dialog while the file is written.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Lists the removable volumes afresh and sets the size limits for the first.
    void FormShow();
    void CBDrivesChange();
    void EsizeChange();
    void BtnFClick();
    // Checks the layout, formats unless the volume is empty, and writes the card file.
    void FormatAndWrite(const platform::RemovableVolume& volume);
    // The layout the user chose on a volume with freeBytes free.
    CardFileRequest Request(std::uint64_t freeBytes, std::uint32_t sessions) const;
    // The fresh mount point after formatting, once the user agreed; nothing when the user declined or
    // formatting failed.
    std::optional<std::string> FormatVolume(const platform::RemovableVolume& volume);
    void WriteCardFile(const std::string& root, std::uint32_t sessions);
    void EnterWritingState(int pages);
    void EnterIdleState();

    std::vector<platform::RemovableVolume> m_volumes;
    std::string m_createdFile;
    std::atomic<bool> m_stopRequested = false;
    bool m_writing = false;

    QComboBox* m_drives;
    QSpinBox* m_size;
    QComboBox* m_sessions;
    QSpinBox* m_extSize;
    QLabel* m_status;
    QProgressBar* m_progress;
    QLabel* m_progressText;
    QPushButton* m_format;
    QPushButton* m_close;
    QTimer* m_closeTimer;
};

} // namespace fwcard
