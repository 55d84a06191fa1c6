#pragma once

// What the text and picture export dialogs share: the file they propose for a session and the box that tells
// how an export ended (UM_EXPORT_DONE's result, the same codes for both workers).

#include "platform/core/Types.h"

#include <string>

class CSessionData;

// "<data folder><session>_<device>_<analog>_<digital>.<extension>".
std::string ProposedExportPath(const CSessionData& session, const char* extension);

// "OK", "Прервано пользователем", "Ошибка при записи файла", "Ошибка при чтении файла" (a file of the session
// cut short), "Нет данных для экспорта" (a text export whose range holds no line) or "Неизвестная ошибка".
void ShowExportOutcome(WPARAM result);
