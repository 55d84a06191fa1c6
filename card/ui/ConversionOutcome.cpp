#include "card/ui/ConversionOutcome.h"

#include "card/ConversionResult.h"
#include "card/DataFileSurvey.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"

namespace {

constexpr const char* kUnknownError = "Неизвестная ошибка";

} // namespace

DialogMessage SurveyFailureMessage(LPARAM result) {
    switch (result) {
    case kIndexCannotOpen:
        return {"Ошибка при открытии файла", MB_OK | MB_ICONERROR};
    case kIndexReadError:
        return {"Ошибка при чтении файла", MB_OK | MB_ICONERROR};
    case kIndexBadHeader:
        return {"Ошибка в заголовке файла", MB_OK | MB_ICONERROR};
    default:
        return {kUnknownError, MB_OK | MB_ICONERROR};
    }
}

DialogMessage NoSessionsMessage() {
    return {"Нету тутти сессий :)", MB_OK | MB_ICONERROR};
}

DialogMessage ConversionResultMessage(LPARAM result, WPARAM missingBlocks) {
    switch (result) {
    case kConvertDone:
        return {
            FormatText("Преобразование закончено. Пропущеных блоков - %d", static_cast<int>(missingBlocks)),
            MB_OK | MB_ICONINFORMATION};
    case kConvertCannotOpen:
        return {"Ошибка при открытии .rgd файла", MB_OK | MB_ICONERROR};
    case kConvertStopped:
        return {"Прервано пользователем", MB_OK};
    case kConvertReadError:
        return {"Ошибка при чтении .rgd файла", MB_OK | MB_ICONERROR};
    case kConvertBlockNumberJump:
        return {"Неверное значение bnum", MB_OK | MB_ICONERROR};
    case kConvertSessionWriteError:
    case kConvertSummaryWriteError:
        return {"Ошибка при записи файла", MB_OK | MB_ICONERROR};
    default:
        return {kUnknownError, MB_OK | MB_ICONERROR};
    }
}

std::string ResultSessionName(bool quick, bool openLastSession, std::span<const std::string> names,
                              std::span<const std::int32_t> textFlags,
                              std::span<const std::int32_t> selected) {
    if (names.empty())
        return {};
    if (quick)
        return names.back();
    if (!openLastSession)
        return {};
    for (std::size_t i = names.size(); i-- > 0;)
        if (i < textFlags.size() && textFlags[i] == 0 && i < selected.size() && selected[i] != 0)
            return names[i];
    return {};
}
