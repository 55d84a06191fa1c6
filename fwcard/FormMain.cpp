/*
 * The program's main dialog: the user picks a device from the list in DEV_LIST.dat in the program
 * folder, an Intel HEX image and a card file, and the dialog shows the device's memory regions,
 * the image's extents and the card file's listing. The constructor builds the controls, wires
 * every button and shortcut through RunGuarded, creates the format dialog, loads the device list
 * and then the settings, and sizes the form. The write command loads the image into device
 * regions, checks it, fills a FirmwareUpdate and writes it into the card file. The format dialog's
 * new file becomes the card file, and the settings are saved when the dialog is destroyed.
 */
#include "fwcard/FormMain.h"

#include "fwcard/DeviceImage.h"
#include "fwcard/FileNameEdit.h"
#include "fwcard/FormFormat.h"
#include "fwcard/RgdFile.h"
#include "fwcard/ShowMsg.h"
#include "fwcard/StringGrid.h"
#include "platform/core/VolumeService.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fwcard {

namespace {

constexpr int kUpdateNameMaxChars = 16;
constexpr int kMemInfoColumnWidth = 85;
// Rows the memory grid shows at once: the header plus the five regions MemoryRows returns, 1 + 5 =
// 6.
constexpr int kMemInfoRows = 6;
// Rows the image grid shows at once: the header plus Flash, Entry, EEPROM and Config from HexRows,
// 1 + 4 = 5.
constexpr int kHexInfoRows = 5;
// FitToContents fixes the width at no less than this, but only sets a floor under the height, so
// the form can grow taller and never narrower.
constexpr int kFormWidth = 550;
constexpr int kFormMinHeight = 450;

// Each call builds a fresh QSettings on the same store; LoadSettings and SaveSettings both work
// inside the group "1.0".
QSettings ProgramSettings() {
    return QSettings(QStringLiteral("Korvel"), QStringLiteral("CardFlash"));
}

QPushButton* NamedButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter in a text field must not run a command the user did not point at.
    button->setAutoDefault(false);
    return button;
}

// Every box starts at 0; the maxima 255 and 65535 used for ESVER and ESREL keep the values within
// the uint8_t and uint16_t casts in BtnProcessClick.
QSpinBox* NamedSpinBox(const char* name, int maximum, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, maximum);
    return box;
}

// A spin box under its two-line caption.
QVBoxLayout* Captioned(const QString& caption, QWidget* field) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(caption, field->parentWidget()));
    column->addWidget(field);
    return column;
}

// False for an empty path, a folder, or a path that cannot be examined: the error_code overload
// reports failure by returning false rather than throwing.
bool IsExistingFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The time stamped into the update's Date; localtime_r fills the caller's struct rather than
// shared static storage.
std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Copies each listing row's cells into a grid row of strings, in the order ListingRows gives them.
GridRows ListingGridRows(TRgdFile& card) {
    GridRows rows;
    for (const ListingRow& row : card.ListingRows())
        rows.emplace_back(row.begin(), row.end());
    return rows;
}

// A header and five region rows; the bounds go through FormatAddressCell with false and the size
// with true, the same split HexRow uses.
GridRows MemoryRows(const DeviceRecord& device) {
    const auto row = [](const char* title, const DeviceRange& range) {
        return std::vector<std::string>{title, FormatAddressCell(range.Base, false),
                                        FormatAddressCell(range.End, false),
                                        FormatAddressCell(range.Size, true)};
    };
    return {{"Регион", "Begin", "End", "Size hex(dec) in addr units"},
            row("Всего программной памяти", device.Flash),
            row("Программной памяти приложения", device.FlashApp),
            row("Всего памяти EEPROM", device.Eeprom),
            row("Памяти EEPROM для приложения", device.EepromApp),
            row("Конфигурационная память", device.Config)};
}

std::vector<std::string> HexRow(const char* title, int first, int last, int units) {
    return {title, FormatAddressCell(first, false), FormatAddressCell(last, false),
            FormatAddressCell(units, true)};
}

std::vector<std::string> HexRow(const char* title, const TdsPicMemRegion& region) {
    return HexRow(title, region.Lowest(), region.Highest(), region.UsedUnits());
}

// The program data the file holds, the part past the end of flash included: the write refuses such an image,
// and here the user sees where it runs out of the device's flash.
std::vector<std::string> FlashHexRow(const TdsPicMemRegion& flash) {
    // Example: flash data from 0x100 and data past the end up to 0x20FF gives the row 0x100 to
    // 0x20FF with 0x20FF - 0x100 + 1 = 0x2000 units.
    const std::optional<AddressSpan> pastEnd = flash.DataPastEnd();
    if (!pastEnd)
        return HexRow("Flash", flash);
    // When all the program data lies past the end of flash, the row starts where that data starts.
    const int first = flash.UsedUnits() > 0 ? flash.Lowest() : pastEnd->First;
    return HexRow("Flash", first, pastEnd->Last, pastEnd->Last - first + 1);
}

GridRows HexRows(const DeviceRegions& regions) {
    // The Entry row fills only its Begin cell, with the address cast to a signed 32-bit value for
    // FormatAddressCell.
    const auto entry = static_cast<std::int32_t>(regions.Flash.EntryAddress());
    return {{"", "Begin", "End", "Size hex(dec) in units"},
            FlashHexRow(regions.Flash),
            {"Entry", FormatAddressCell(entry, false), "", ""},
            HexRow("EEPROM", regions.Eeprom),
            HexRow("Config", regions.Config)};
}

} // namespace

// The order matters: ConnectCommands needs the controls, and the device list must be in the combo
// box before LoadSettings looks for the kept device index. The format dialog is parented to this
// form, so it is deleted along with it.
TFormMain::TFormMain(std::string programFolder, QWidget* parent)
    : QDialog(parent), m_programFolder(std::move(programFolder)) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Firmware Updater v.1.0"));
    BuildControls();
    ConnectCommands();
    m_formFormat = new TFormFormat(this);
    LoadDeviceList();
    LoadSettings();
    FitToContents();
}

// Saving here keeps the choices however the dialog ends; SaveSettings reports a failed write in a
// message.
TFormMain::~TFormMain() {
    SaveSettings();
}

void TFormMain::BuildControls() {
    auto* deviceGroup = new QGroupBox(QStringLiteral("Устройство \\ Процессор"), this);
    m_devicesBox = new QComboBox(deviceGroup);
    m_devicesBox->setObjectName(QStringLiteral("CBProc"));
    m_memInfo = CreateStringGrid("GridMemInfo", 16, deviceGroup);
    m_memInfo->horizontalHeader()->setDefaultSectionSize(kMemInfoColumnWidth);
    m_memInfo->setShowGrid(true);
    ShowWholeGrid(*m_memInfo, kMemInfoRows);
    auto* deviceLayout = new QVBoxLayout(deviceGroup);
    deviceLayout->addWidget(m_devicesBox);
    deviceLayout->addWidget(m_memInfo);

    auto* programGroup = new QGroupBox(QStringLiteral("Файл программы"), this);
    m_hexFile = new FileNameEdit(QStringLiteral("Укажите файл"), QStringLiteral("Intel HEX32 (*.hex)"),
                                 QStringLiteral("hex"), programGroup);
    m_hexFile->setObjectName(QStringLiteral("EFnamehex"));
    m_hexInfoButton = NamedButton("btnhexinfo", QStringLiteral("Инфо"), programGroup);
    m_hexInfoButton->setToolTip(QStringLiteral("Ctrl+H"));
    m_updateName = new QLineEdit(QStringLiteral("Update"), programGroup);
    m_updateName->setObjectName(QStringLiteral("Ename"));
    m_updateName->setMaxLength(kUpdateNameMaxChars);
    m_sver = NamedSpinBox("ESVER", 255, programGroup);
    m_srel = NamedSpinBox("ESREL", 65535, programGroup);
    // The device list's values, 0 included; the user does not change them.
    m_hclass = NamedSpinBox("EHCLASS", 255, programGroup);
    m_hclass->setEnabled(false);
    m_hrel = NamedSpinBox("EHREL", 255, programGroup);
    m_hrel->setEnabled(false);
    m_hexInfo = CreateStringGrid("GridHexInfo", 12, programGroup);
    ShowWholeGrid(*m_hexInfo, kHexInfoRows);

    auto* programLayout = new QGridLayout(programGroup);
    programLayout->addWidget(new QLabel(QStringLiteral("Образ для загрузки"), programGroup), 0, 0);
    programLayout->addWidget(m_hexFile, 0, 1);
    programLayout->addWidget(m_hexInfoButton, 0, 2);
    programLayout->addWidget(new QLabel(QStringLiteral("Наименование обновления"), programGroup), 1, 0);
    programLayout->addWidget(m_updateName, 1, 1);
    auto* versions = new QHBoxLayout;
    versions->addLayout(Captioned(QStringLiteral("Старший номер\nверсии (ESVER)"), m_sver));
    versions->addLayout(Captioned(QStringLiteral("Младший номер\nверсии (ESREL)"), m_srel));
    versions->addLayout(Captioned(QStringLiteral("Класс устройства\n(EHCLASS)"), m_hclass));
    versions->addLayout(Captioned(QStringLiteral("Аппаратная версия\n(EHREL)"), m_hrel));
    programLayout->addLayout(versions, 2, 0, 1, 3);
    programLayout->addWidget(m_hexInfo, 3, 0, 1, 3);

    auto* cardGroup = new QGroupBox(QStringLiteral("Носитель"), this);
    m_cardFile = new FileNameEdit(QStringLiteral("Укажите файл"), QStringLiteral("Файл данных (*.rgd)"),
                                  QStringLiteral("rgd"), cardGroup);
    m_cardFile->setObjectName(QStringLiteral("EFnamedest"));
    m_cardFile->setText(QStringLiteral("data.rgd"));
    m_openRgdButton = NamedButton("BtnOpenRgd", QStringLiteral("Инфо"), cardGroup);
    m_openRgdButton->setToolTip(QStringLiteral("Ctrl+F"));
    m_scramble = new QCheckBox(QStringLiteral("Шифровать программу"), cardGroup);
    m_scramble->setObjectName(QStringLiteral("ChBcoded"));
    m_rgdInfo = CreateStringGrid("GridrgdInfo", 16, cardGroup);
    auto* cardLayout = new QGridLayout(cardGroup);
    cardLayout->addWidget(new QLabel(QStringLiteral("Файл на карте ММС"), cardGroup), 0, 0);
    cardLayout->addWidget(m_cardFile, 0, 1);
    cardLayout->addWidget(m_openRgdButton, 0, 2);
    cardLayout->addWidget(m_scramble, 1, 0, 1, 3);
    cardLayout->addWidget(m_rgdInfo, 2, 0, 1, 3);
    // The card group's grid row, with the stretch of 1 given to cardGroup below, takes the height
    // the form gains beyond its minimum.
    cardLayout->setRowStretch(2, 1);

    m_formatButton = NamedButton("Button2", QStringLiteral("Форматировать ММС ..."), this);
    m_writeButton = NamedButton("BtnProcess", QStringLiteral("Записать"), this);
    m_writeButton->setToolTip(QStringLiteral("Ctrl+W"));
    m_ejectButton = NamedButton("BtnEject", QStringLiteral("Извлечь"), this);
    m_ejectButton->setToolTip(QStringLiteral("Ctrl+J"));
    m_exitButton = NamedButton("BitBtn1", QStringLiteral("Выход"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_formatButton);
    buttons->addStretch();
    buttons->addWidget(m_writeButton);
    buttons->addWidget(m_ejectButton);
    buttons->addWidget(m_exitButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(deviceGroup);
    layout->addWidget(programGroup);
    layout->addWidget(cardGroup, 1);
    layout->addLayout(buttons);
}

// Called again whenever a grid is refilled, because the grids' widths and heights change the
// layout's minimum size.
void TFormMain::FitToContents() {
    const QSize needed = layout()->totalMinimumSize();
    setFixedWidth(std::max(kFormWidth, needed.width()));
    setMinimumHeight(std::max(kFormMinHeight, needed.height()));
}

void TFormMain::ConnectCommands() {
    // Wraps a member command into a slot that runs it through RunGuarded; the exit button alone
    // connects to reject directly.
    const auto guarded = [this](void (TFormMain::*command)()) {
        return [this, command] { RunGuarded([this, command] { (this->*command)(); }); };
    };
    connect(m_devicesBox, &QComboBox::currentIndexChanged, this, guarded(&TFormMain::CBProcChange));
    connect(m_writeButton, &QPushButton::clicked, this, guarded(&TFormMain::BtnProcessClick));
    connect(m_openRgdButton, &QPushButton::clicked, this, guarded(&TFormMain::BtnOpenRgdClick));
    connect(m_hexInfoButton, &QPushButton::clicked, this, guarded(&TFormMain::ShowHexInfo));
    connect(m_ejectButton, &QPushButton::clicked, this, guarded(&TFormMain::BtnEjectClick));
    connect(m_formatButton, &QPushButton::clicked, this, guarded(&TFormMain::Button2Click));
    connect(m_exitButton, &QPushButton::clicked, this, &TFormMain::reject);

    // The same keys the tool tips name in BuildControls; as actions on the dialog they use Qt's
    // default window shortcut context, so they fire whichever child has the focus.
    const std::pair<const char*, void (TFormMain::*)()> shortcuts[] = {
        {"Ctrl+H", &TFormMain::ShowHexInfo},
        {"Ctrl+F", &TFormMain::BtnOpenRgdClick},
        {"Ctrl+W", &TFormMain::BtnProcessClick},
        {"Ctrl+J", &TFormMain::BtnEjectClick},
    };
    for (const auto& [keys, command] : shortcuts) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        connect(action, &QAction::triggered, this, guarded(command));
        addAction(action);
    }
}

void TFormMain::LoadDeviceList() {
    // Cleared first, so an earlier list cannot remain if the load fails.
    m_devices.clear();
    RunGuarded([this] { fwcard::LoadDeviceList(m_programFolder + "/DEV_LIST.dat", m_devices); });
    {
        // Blocks currentIndexChanged while the items are replaced, so CBProcChange runs once,
        // below, and not for every addItem.
        const QSignalBlocker blocker(m_devicesBox);
        m_devicesBox->clear();
        for (const DeviceRecord& device : m_devices)
            m_devicesBox->addItem(QString::fromStdString(DeviceItemText(device)));
        // With no devices the index is -1, and CBProcChange then returns without touching the
        // grid.
        m_devicesBox->setCurrentIndex(m_devices.empty() ? -1 : 0);
    }
    CBProcChange();
}

void TFormMain::LoadSettings() {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QStringLiteral("1.0"));
    m_hexFile->setText(settings.value(QStringLiteral("HEXFile"), QString()).toString());
    m_sver->setValue(settings.value(QStringLiteral("SVER"), 1).toInt());
    m_srel->setValue(settings.value(QStringLiteral("SREL"), 0).toInt());
    m_updateName->setText(settings.value(QStringLiteral("Updname"), QStringLiteral("Update")).toString());
    m_cardFile->setText(settings.value(QStringLiteral("DestFile"), m_cardFile->text()).toString());
    m_scramble->setChecked(settings.value(QStringLiteral("Crypt"), false).toBool());
    // A kept index the list no longer has (a run without the device list keeps -1) chooses the first device.
    const int deviceIndex = settings.value(QStringLiteral("ProcInd"), 0).toInt();
    // The blocker stops CBProcChange running from the signal here; it is called once, explicitly,
    // below.
    if (deviceIndex >= 0 && deviceIndex < m_devicesBox->count()) {
        const QSignalBlocker blocker(m_devicesBox);
        m_devicesBox->setCurrentIndex(deviceIndex);
    }
    // The device's own firmware version replaces the one kept in the settings.
    CBProcChange();
}

// Uses the same group "1.0" and keys that LoadSettings reads.
void TFormMain::SaveSettings() const {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QStringLiteral("1.0"));
    settings.setValue(QStringLiteral("ProcInd"), m_devicesBox->currentIndex());
    settings.setValue(QStringLiteral("HEXFile"), m_hexFile->text());
    settings.setValue(QStringLiteral("SVER"), m_sver->value());
    settings.setValue(QStringLiteral("SREL"), m_srel->value());
    settings.setValue(QStringLiteral("Updname"), m_updateName->text());
    settings.setValue(QStringLiteral("DestFile"), m_cardFile->text());
    settings.setValue(QStringLiteral("Crypt"), m_scramble->isChecked());
    settings.setValue(QStringLiteral("HCLASS"), m_hclass->value());
    settings.setValue(QStringLiteral("HREL"), m_hrel->value());
    // What the user chose would be lost without a word where the settings file cannot be written.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        ShowMsg("Ошибка записи в файл " + settings.fileName().toStdString(), kMsgError);
}

// Hands back a copy, or nothing when no item is selected (index -1) or the index lies outside the
// loaded list.
std::optional<DeviceRecord> TFormMain::SelectedDevice() const {
    const int index = m_devicesBox->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= m_devices.size())
        return std::nullopt;
    return m_devices[static_cast<std::size_t>(index)];
}

// With no device selected the grid and spin boxes keep what they showed. Otherwise ESVER is
// overwritten with the device's value, replacing the user's edit, and the form is refitted to the
// new grid widths.
void TFormMain::CBProcChange() {
    const std::optional<DeviceRecord> device = SelectedDevice();
    if (!device)
        return;
    FillStringGrid(*m_memInfo, MemoryRows(*device));
    m_hclass->setValue(device->HClass);
    m_hrel->setValue(device->HRel);
    m_sver->setValue(device->SVer);
    AutoSizeGrid(*m_memInfo);
    ShowWholeGrid(*m_memInfo, kMemInfoRows);
    FitToContents();
}

// Three checks run in order: the HEX file, the device, then the card file. Each failure shows a
// message and returns before the card file is opened. The card file must already exist, since it
// is not created here; the format dialog creates one.
void TFormMain::BtnProcessClick() {
    const std::string hexPath = m_hexFile->text().toStdString();
    if (!IsExistingFile(hexPath)) {
        ShowMsg("Не указан файл для загрузки или файл отсутствует", kMsgInformation);
        return;
    }
    const std::optional<DeviceRecord> device = SelectedDevice();
    if (!device) {
        ShowMsg("Не указано устройство/процессор", kMsgInformation);
        return;
    }
    const std::string cardPath = m_cardFile->text().toStdString();
    if (!IsExistingFile(cardPath)) {
        ShowMsg("Не указан файл ММС для записи или файл отсутствует", kMsgInformation);
        return;
    }

    // The card is opened before the image is loaded and checked; WriteFirmware runs only after
    // both LoadDeviceRegions and CheckedImages have returned.
    TRgdFile card(cardPath);
    DeviceRegions regions = LoadDeviceRegions(*device, hexPath);
    const FirmwareImages images = CheckedImages(*device, regions);

    FirmwareUpdate update;
    update.Name = m_updateName->text().toStdString();
    // The device's identity as the device list gives it; the versions as the user set them.
    update.Identity =
        HardwareIdentity{device->HClass, device->HRel, static_cast<std::uint8_t>(m_sver->value()),
                         static_cast<std::uint16_t>(m_srel->value())};
    update.Scramble = m_scramble->isChecked();
    update.Flash = images.Flash;
    update.FlashStart = images.FlashStart;
    update.Entry = images.Entry;
    update.Eeprom = images.Eeprom;
    update.EepromStart = images.EepromStart;
    update.Config = images.Config;
    update.Date = LocalTimeNow();
    card.WriteFirmware(update);

    // The listing is read back from the card after the write, so the grid shows the file as it now
    // is.
    FillStringGrid(*m_rgdInfo, ListingGridRows(card));
    AutoSizeGrid(*m_rgdInfo);
}

// A missing card file is ignored without a message, unlike the write command.
void TFormMain::BtnOpenRgdClick() {
    const std::string cardPath = m_cardFile->text().toStdString();
    if (!IsExistingFile(cardPath))
        return;
    TRgdFile card(cardPath);
    FillStringGrid(*m_rgdInfo, ListingGridRows(card));
    AutoSizeGrid(*m_rgdInfo);
    // Selects the last listing row after the refill.
    m_rgdInfo->selectRow(m_rgdInfo->rowCount() - 1);
}

// A missing HEX file returns without a message; a missing device is reported.
void TFormMain::ShowHexInfo() {
    const std::string hexPath = m_hexFile->text().toStdString();
    if (!IsExistingFile(hexPath))
        return;
    const std::optional<DeviceRecord> device = SelectedDevice();
    if (!device) {
        ShowMsg("Не указано устройство/процессор", kMsgInformation);
        return;
    }
    // A file refused while it loads hands over no image at all, so the previous image's figures go first:
    // the refusal leaves the table empty, as before any image was loaded.
    ShowHexRows({});
    ShowHexRows(HexRows(LoadDeviceRegions(*device, hexPath)));
}

// The grid is refilled, resized to its contents, limited to kHexInfoRows visible rows, and then
// the whole form is refitted.
void TFormMain::ShowHexRows(const GridRows& rows) {
    FillStringGrid(*m_hexInfo, rows);
    AutoSizeGrid(*m_hexInfo);
    ShowWholeGrid(*m_hexInfo, kHexInfoRows);
    FitToContents();
}

// Nothing happens when no card file is named or its path lies on no removable volume.
void TFormMain::BtnEjectClick() {
    const std::string cardPath = m_cardFile->text().toStdString();
    if (cardPath.empty())
        return;
    const std::optional<platform::RemovableVolume> volume =
        platform::Volumes().VolumeOf(std::filesystem::absolute(cardPath).lexically_normal().string());
    if (!volume)
        return;
    // A current folder on the card would keep its volume busy. When the program's folder cannot be entered
    // the eject is tried all the same: the service then says why the volume stays mounted.
    std::error_code ignored;
    std::filesystem::current_path(m_programFolder, ignored);
    const platform::EjectResult ejected = EjectDrive(*volume);
    if (ejected.Succeeded()) {
        ShowMsg("Диск " + volume->mountPoint + " может быть безопасно извлечен", kMsgInformation);
        return;
    }
    // The service's own reason is appended below the fixed advice.
    ShowMsg("Ошибка при попытке извлечения диска " + volume->mountPoint +
                "\nВероятно он открыт в другом приложении. Закройте приложения\nкоторые могут использовать "
                "этот диск или укажите для этих приложений\nдругой диск.\n\n" +
                ejected.Error(),
            kMsgError);
}

// exec runs the format dialog modally; when it is cancelled or stopped, the card file name stays
// as it was.
void TFormMain::Button2Click() {
    // The fresh card's file is the one to write to next, named in full.
    if (m_formFormat->exec() == QDialog::Accepted)
        m_cardFile->setText(QString::fromStdString(m_formFormat->CreatedFile()));
}

} // namespace fwcard
