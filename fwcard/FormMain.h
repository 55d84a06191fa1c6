#pragma once

// The card writer's main window, "Firmware Updater v.1.0": the user picks the device from the device list,
// sees its memories, picks the Intel-HEX image, names the update and its version, picks data.rgd on the
// card and writes the firmware record into it. The window also lists the card's records, shows what the
// image holds, opens the card format dialog and ejects the card. What the user entered is kept in the
// settings from one run to the next.

#include "fwcard/DeviceList.h"
#include "fwcard/StringGrid.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace fwcard {

class FileNameEdit;
class TFormFormat;

class TFormMain : public QDialog {
public:
    // programFolder holds the device list DEV_LIST.dat.
    explicit TFormMain(std::string programFolder, QWidget* parent = nullptr);
    // Keeps the settings for the next run.
    ~TFormMain() override;

    TFormFormat* FormatForm() const { return m_formFormat; }

private:
    void BuildControls();
    // The form keeps its width and least height where its controls fit in them and grows to what they need
    // where they do not (the texts of a wider font, a memory table wider than the form).
    void FitToContents();
    void ConnectCommands();
    void LoadDeviceList();
    void LoadSettings();
    void SaveSettings() const;

    // The device chosen in the device box, or nothing.
    std::optional<DeviceRecord> SelectedDevice() const;

    void CBProcChange();
    void BtnProcessClick();
    void BtnOpenRgdClick();
    void ShowHexInfo();
    // The image table with rows, sized to them; none: empty, as before any image was loaded.
    void ShowHexRows(const GridRows& rows);
    void BtnEjectClick();
    void Button2Click();

    std::string m_programFolder;
    std::vector<DeviceRecord> m_devices;

    QComboBox* m_devicesBox = nullptr;
    QTableWidget* m_memInfo = nullptr;
    FileNameEdit* m_hexFile = nullptr;
    QPushButton* m_hexInfoButton = nullptr;
    QLineEdit* m_updateName = nullptr;
    QSpinBox* m_sver = nullptr;
    QSpinBox* m_srel = nullptr;
    QSpinBox* m_hclass = nullptr;
    QSpinBox* m_hrel = nullptr;
    QTableWidget* m_hexInfo = nullptr;
    FileNameEdit* m_cardFile = nullptr;
    QPushButton* m_openRgdButton = nullptr;
    QCheckBox* m_scramble = nullptr;
    QTableWidget* m_rgdInfo = nullptr;
    QPushButton* m_formatButton = nullptr;
    QPushButton* m_writeButton = nullptr;
    QPushButton* m_ejectButton = nullptr;
    QPushButton* m_exitButton = nullptr;
    TFormFormat* m_formFormat = nullptr;
};

} // namespace fwcard
