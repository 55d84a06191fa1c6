/*
 * A dialog that prepares a card. It lists the removable volumes and lets the user size the card
 * file, its sessions and its extended section. It formats the volume when it holds anything, then
 * writes data.rgd to it through CardFileWriter. FormShow fills the drive box; a drive change sets
 * the size limits, which in turn set the extended size. m_writing and m_stopRequested are shared
 * by reject, closeEvent, BtnFClick and the progress callback, so during a write every way out only
 * requests a stop.
 */
#include "fwcard/FormFormat.h"

#include "fwcard/CardFileWriter.h"
#include "fwcard/Exceptions.h"
#include "fwcard/ShowMsg.h"
#include "platform/core/TextFormat.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace fwcard {

namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;

constexpr const char* kFormatQuestion = "Выбраный диск для правильного использования \n"
                                        "в системе \"ТАВИК-3\" ДОЛЖЕН быть отформатирован.\n"
                                        "При этом ВСЯ информация на этом диске будет УДАЛЕНА!\n"
                                        "Выполнить форматирование?\n"
                                        "После ответа \"Да\" ,будет открыт диалог форматирования.\n"
                                        "ВНИМАНИЕ! Форматирование необходимо выполнить для системы FAT.\n"
                                        "систему FAT32 НЕ ИСПОЛЬЗОВАТЬ!";

// Whole mebibytes, rounded down: 1,500,000 bytes gives 1.
int Megabytes(std::uint64_t bytes) {
    return static_cast<int>(bytes / kMegabyte);
}

// A tenth of value, rounded to the nearest integer and halves to the even one.
int TenthRoundedToEven(int value) {
    // For example, 25 gives 2 (2 is even), 35 gives 4, 26 gives 3 and 24 gives 2.
    const int tenth = value / 10;
    const int remainder = value % 10;
    return remainder > 5 || (remainder == 5 && tenth % 2 != 0) ? tenth + 1 : tenth;
}

// Total and user-free space both appear in whole megabytes, after the mount point, label and file
// system.
QString DriveItemText(const platform::RemovableVolume& volume) {
    return QString::fromStdString(FormatText(
        "%s  Метка:%s (%s)  Размер: %dM  Свободно: %dM", volume.mountPoint.c_str(), volume.label.c_str(),
        volume.fileSystem.c_str(), Megabytes(volume.space.total), Megabytes(volume.space.freeForUser)));
}

QSpinBox* NamedSpinBox(const char* name, int minimum, int maximum, int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

} // namespace

platform::EjectResult EjectDrive(const platform::RemovableVolume& volume) {
    return platform::Volumes().Eject(volume);
}

// The spin boxes keep these ranges only until a drive is chosen, when CBDrivesChange and
// EsizeChange reset them.
TFormFormat::TFormFormat(QWidget* parent)
    : QDialog(parent), m_drives(new QComboBox(this)), m_size(NamedSpinBox("Esize", 1, 1024, 1, this)),
      m_sessions(new QComboBox(this)), m_extSize(NamedSpinBox("EExtSize", 0, 256, 0, this)),
      m_status(new QLabel(this)), m_progress(new QProgressBar(this)), m_progressText(new QLabel(this)),
      m_format(new QPushButton(QStringLiteral("Форматировать"), this)),
      m_close(new QPushButton(QStringLiteral("Выход"), this)), m_closeTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("FormFormat"));
    setWindowTitle(QStringLiteral("Форматирование ММС"));
    m_drives->setObjectName(QStringLiteral("CBDrives"));
    // As wide as its longest item, so that the free space at the item's end can be read.
    m_drives->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_sessions->setObjectName(QStringLiteral("CBSes"));
    for (const std::string_view item : kSessionCountItems)
        m_sessions->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    m_status->setObjectName(QStringLiteral("LStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setTextVisible(false);
    m_progressText->setObjectName(QStringLiteral("LProgress"));
    m_progressText->setAlignment(Qt::AlignCenter);
    m_progressText->setWordWrap(true);
    m_format->setObjectName(QStringLiteral("BtnF"));
    m_close->setObjectName(QStringLiteral("BtnClose"));
    m_closeTimer->setObjectName(QStringLiteral("TimerClose"));
    // A one-shot 1 ms timer lets FormShow close the dialog from the event loop, after the show in
    // progress has finished, rather than from inside showEvent.
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(1);

    auto* driveGroup = new QGroupBox(QStringLiteral("Диск для форматирования"), this);
    auto* driveHint = new QLabel(QStringLiteral("Укажите какой диск в системе соответствует считывателю ММС "
                                                "карты. ММС карта должна быть установлена в считыватель"),
                                 driveGroup);
    driveHint->setWordWrap(true);
    auto* driveLayout = new QVBoxLayout(driveGroup);
    driveLayout->addWidget(driveHint);
    driveLayout->addWidget(m_drives);

    auto* fileGroup = new QGroupBox(QStringLiteral("Параметры файла"), this);
    auto* fileLayout = new QGridLayout(fileGroup);
    fileLayout->addWidget(new QLabel(QStringLiteral("Размер файла в мегабайтах (МВ)"), fileGroup), 0, 0);
    fileLayout->addWidget(m_size, 0, 1);
    fileLayout->addWidget(new QLabel(QStringLiteral("Число сессий"), fileGroup), 1, 0);
    fileLayout->addWidget(m_sessions, 1, 1);
    fileLayout->addWidget(new QLabel(QStringLiteral("Размер секции EXTENDED (MB)"), fileGroup), 2, 0);
    fileLayout->addWidget(m_extSize, 2, 1);
    fileLayout->setColumnStretch(0, 1);

    auto* statusGroup = new QGroupBox(QStringLiteral("Статус"), this);
    auto* statusLayout = new QVBoxLayout(statusGroup);
    statusLayout->addWidget(m_status);
    statusLayout->addWidget(m_progress);
    statusLayout->addWidget(m_progressText);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_format);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(driveGroup);
    layout->addWidget(fileGroup);
    layout->addWidget(statusGroup);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(460);

    connect(m_drives, &QComboBox::currentIndexChanged, this, &TFormFormat::CBDrivesChange);
    connect(m_size, &QSpinBox::valueChanged, this, &TFormFormat::EsizeChange);
    connect(m_format, &QPushButton::clicked, this, &TFormFormat::BtnFClick);
    // Both the Close button and the timer go through reject, which during a write only requests a
    // stop.
    connect(m_close, &QPushButton::clicked, this, &TFormFormat::reject);
    connect(m_closeTimer, &QTimer::timeout, this, &TFormFormat::reject);
    EnterIdleState();
}

// Escape also reaches here; during a write it sets the stop flag that the writer is handed, and
// the dialog stays open until the write returns.
void TFormFormat::reject() {
    if (m_writing)
        m_stopRequested = true;
    else
        QDialog::reject();
}

void TFormFormat::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show the program asks for refreshes the drives; a spontaneous one from the window
    // system does not.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TFormFormat::closeEvent(QCloseEvent* event) {
    // While the file is written, the stop request is the only way out.
    if (m_writing)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TFormFormat::FormShow() {
    // A program started from a folder on the card would keep the card busy, and its unmount would fail.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    m_sessions->setCurrentIndex(0);
    m_volumes = platform::Volumes().RemovableVolumes();
    {
        // Signals are blocked while the box is refilled, so CBDrivesChange does not run for each
        // new item. Setting index 0 afterwards, from -1, emits the one change that sets the size
        // limits.
        const QSignalBlocker blocker(m_drives);
        m_drives->clear();
        for (const platform::RemovableVolume& volume : m_volumes)
            m_drives->addItem(DriveItemText(volume));
        m_drives->setCurrentIndex(-1);
    }
    // With one volume or none there is nothing to choose, so the box is disabled.
    m_drives->setEnabled(m_volumes.size() > 1);
    m_status->clear();
    m_progress->hide();
    // With no volume the message is shown, and the timer closes the dialog once the show returns.
    if (m_volumes.empty()) {
        ShowMsg("Нет установленых карт ММС или считыватель не подключен.", kMsgInformation);
        m_closeTimer->start();
        return;
    }
    m_drives->setCurrentIndex(0);
    // The dialog widens to the drive box's new items and keeps its centre on the main form.
    const QPoint centre = geometry().center();
    adjustSize();
    move(centre - rect().center());
}

void TFormFormat::CBDrivesChange() {
    const int index = m_drives->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= m_volumes.size())
        return;
    const int megabytes = Megabytes(m_volumes[static_cast<std::size_t>(index)].space.total);
    m_size->setMaximum(megabytes);
    // The whole of a card of 4 GiB or more would be refused.
    m_size->setValue(std::min(megabytes, static_cast<int>(CardFileWriter::kLargestFileMegabytes)));
    // Called directly because valueChanged fires only when the value changes; this way the
    // extended size is reset for each drive even when the file size stays the same.
    EsizeChange();
}

void TFormFormat::EsizeChange() {
    // The extended section may take up to half the file and defaults to a tenth. A size of 15
    // gives a maximum of 7 and a value of 2; a size of 1 gives 0 for both.
    m_extSize->setMaximum(m_size->value() / 2);
    m_extSize->setValue(TenthRoundedToEven(m_size->value()));
}

void TFormFormat::BtnFClick() {
    // While writing, this button serves as the stop button, so a click only requests the stop.
    if (m_writing) {
        m_stopRequested = true;
        return;
    }
    const int index = m_drives->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= m_volumes.size())
        return;
    const platform::RemovableVolume volume = m_volumes[static_cast<std::size_t>(index)];
    RunGuarded([&] { FormatAndWrite(volume); });
}

void TFormFormat::FormatAndWrite(const platform::RemovableVolume& volume) {
    // An item with no session count refuses the command before the card is touched.
    const std::optional<std::uint32_t> sessions = SessionCapacityOfItem(m_sessions->currentIndex());
    if (!sessions)
        throw EConvertError("Не указано число сессий");
    // A volume with nothing on it since its last format needs no format again.
    const bool formatFirst = volume.space.totalFree != volume.space.total;
    // A layout that cannot be written is refused before anything touches the card: checked against the most
    // room the card can offer, all of it once formatted, or what is free on the volume that is kept.
    CardFileWriter{Request(formatFirst ? volume.space.total : volume.space.freeForUser, *sessions)};
    // No root means the format was declined or failed, and nothing is written.
    const std::optional<std::string> root = formatFirst ? FormatVolume(volume) : volume.mountPoint;
    if (root)
        WriteCardFile(*root, *sessions);
}

CardFileRequest TFormFormat::Request(std::uint64_t freeBytes, std::uint32_t sessions) const {
    // The file and extended-section sizes come from the boxes, in megabytes; the free bytes and
    // session count are the caller's.
    return {static_cast<std::uint64_t>(m_size->value()), freeBytes, sessions,
            static_cast<std::uint64_t>(m_extSize->value())};
}

std::optional<std::string> TFormFormat::FormatVolume(const platform::RemovableVolume& volume) {
    if (ShowMsg(kFormatQuestion, kMsgQuestion) != IDYES)
        return std::nullopt;
    m_status->setText(QStringLiteral("Форматирование файловой системы"));
    m_progressText->clear();
    // Repainted at once because the format call holds up the event loop until it returns.
    m_status->repaint();
    const platform::VolumeResult<std::string> formatted = platform::Volumes().Format(volume, std::nullopt);
    if (!formatted.Succeeded()) {
        m_status->setText(QStringLiteral("Форматирование НЕ выполнено!"));
        // The platform's error text is shown in the dialog rather than raised, so the command ends
        // with nothing written.
        m_progressText->setText(QString::fromStdString(formatted.Error()));
        return std::nullopt;
    }
    return formatted.Value();
}

void TFormFormat::WriteCardFile(const std::string& root, std::uint32_t sessions) {
    // The space listed with the volume is gone after a format, so it is asked again.
    const platform::VolumeResult<platform::FreeSpace> space = platform::Volumes().FreeSpaceOf(root);
    if (!space.Succeeded())
        throw EFileStreamError(space.Error());
    // Built again with the fresh free space, so a layout that fits the card but not what is now
    // free is refused before the progress starts.
    const CardFileWriter writer(Request(space.Value().freeForUser, sessions));
    const std::string path = (std::filesystem::path(root) / "data.rgd").string();

    // Its destructor returns the dialog to idle on every way out of this method: a stop, a
    // finished write or an exception from the write.
    struct IdleOnExit {
        TFormFormat* form;
        ~IdleOnExit() { form->EnterIdleState(); }
    } idleOnExit{this};
    EnterWritingState(static_cast<int>(writer.DataPages()));
    m_status->setText(QStringLiteral("Запись заголовка"));
    m_status->repaint();
    // A count of 0 marks the start of the service pages and only changes the status; later counts
    // move the bar. processEvents lets stop clicks and close attempts be handled while the write
    // goes on.
    const auto showProgress = [this, &writer](std::uint64_t pagesWritten) {
        if (pagesWritten == 0) {
            m_status->setText(
                QString::fromStdString(FormatText("Запись служебной информации в %llu страниц",
                                                  static_cast<unsigned long long>(writer.DataPages()))));
            m_status->repaint();
            return;
        }
        m_progress->setValue(static_cast<int>(pagesWritten));
        m_progressText->setText(QStringLiteral("Запись страницы %1").arg(pagesWritten));
        QCoreApplication::processEvents();
    };
    // A stop leaves the dialog open so the user may try again; m_createdFile is set only on
    // success.
    if (writer.Write(path, m_stopRequested, showProgress) == CardFileOutcome::Stopped) {
        ShowMsg("Форматирование прервано пользователем", kMsgInformation);
        return;
    }
    ShowMsg(FormatText("Форматирование завершено. Создан файл %s ,\nразмером %llu байт, содержащий %llu "
                       "страниц данных",
                       path.c_str(), static_cast<unsigned long long>(writer.FileBytes()),
                       static_cast<unsigned long long>(writer.DataPages())),
            kMsgInformation);
    m_createdFile = path;
    accept();
}

void TFormFormat::EnterWritingState(int pages) {
    // Cleared at each start, so a stop requested during an earlier write does not end this one.
    m_stopRequested = false;
    m_writing = true;
    m_progress->setRange(0, pages);
    m_progress->setValue(0);
    m_progress->show();
    m_format->setText(QStringLiteral("Прервать"));
    m_close->setEnabled(false);
}

void TFormFormat::EnterIdleState() {
    // Called from the constructor and from IdleOnExit, so after every write the form has the same
    // buttons and an empty status.
    m_writing = false;
    m_status->clear();
    m_progressText->clear();
    m_progress->hide();
    m_format->setText(QStringLiteral("Форматировать"));
    m_close->setEnabled(true);
}

} // namespace fwcard
