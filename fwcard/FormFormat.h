#pragma once

// The dialog "Форматирование ММС": the user picks the removable volume of the card reader, the size of the
// card file, the number of sessions and the size of the extended section; the volume is formatted (FAT16)
// unless it is empty, and a fresh data.rgd is written into its root. Writing hands control back every 1,000
// pages, so that the progress shows and the user can stop it; a stopped file is deleted.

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

class TFormFormat : public QDialog {
public:
    explicit TFormFormat(QWidget* parent = nullptr);

    // Whether a card file is being written.
    bool IsWriting() const { return m_writing; }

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
    // Formats and writes for the chosen volume; answers nothing when the command ended early.
    void FormatAndWrite(const platform::RemovableVolume& volume);
    // The mount point to write into: the volume's own, or the fresh one after formatting; nothing when the
    // user declined or formatting failed.
    std::optional<std::string> PrepareVolume(const platform::RemovableVolume& volume);
    void WriteCardFile(const std::string& root);
    void EnterWritingState(int pages);
    void EnterIdleState();

    std::vector<platform::RemovableVolume> m_volumes;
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
