/*
 * Gives the two export dialogs one proposed file name and one outcome box. The static_assert keeps
 * the picture worker's four shared end codes equal to the text worker's. Because of this,
 * ShowExportOutcome can switch on the text codes alone for results from either worker.
 */
#include "tools/ExportOutcome.h"

#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "session/export/PictureExportThread.h"
#include "session/export/TextExportThread.h"
#include "session/samples/SessionData.h"
#include "session/settings/ProgramGlobals.h"

// Both workers end with the same codes.
static_assert(WPARAM{kTextExportDone} == WPARAM{kPictureExportDone} &&
              WPARAM{kTextExportStopped} == WPARAM{kPictureExportStopped} &&
              WPARAM{kTextExportFileError} == WPARAM{kPictureExportFileError} &&
              WPARAM{kTextExportReadError} == WPARAM{kPictureExportReadError});

std::string ProposedExportPath(const CSessionData& session, const char* extension) {
    // For example, session 12, device 3, 8 analog and 16 digital channels and extension "txt" give
    // "<data folder>12_3_8_16.txt". The data folder path is put in front as stored, with no
    // separator added.
    return FormatText("%s%d_%d_%d_%d.%s", g_strDefaultDataFilePath.c_str(), session.GetSessionId(),
                      session.GetDeviceId(), session.GetAnalogChannelCount(),
                      session.GetDigitalChannelCount(), extension);
}

void ShowExportOutcome(WPARAM result) {
    // Each known code shows its own text and icon, and the stop message shows no icon.
    switch (result) {
    case kTextExportDone:
        AfxMessageBox("OK", MB_OK | MB_ICONINFORMATION);
        break;
    case kTextExportStopped:
        AfxMessageBox("Прервано пользователем", MB_OK);
        break;
    case kTextExportFileError:
        AfxMessageBox("Ошибка при записи файла", MB_OK | MB_ICONERROR);
        break;
    case kTextExportReadError:
        AfxMessageBox("Ошибка при чтении файла", MB_OK | MB_ICONERROR);
        break;
    case kTextExportNoLines:
        AfxMessageBox("Нет данных для экспорта", MB_OK | MB_ICONEXCLAMATION);
        break;
    default:
        // Any result not listed above falls through to the unknown-error box.
        AfxMessageBox("Неизвестная ошибка", MB_OK | MB_ICONERROR);
        break;
    }
}
