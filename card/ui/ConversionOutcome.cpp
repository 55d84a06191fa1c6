/*
 * Turns the result codes of a data file survey and of a conversion into message box text and icon,
 * shows such a message, and picks the written .gv to open afterwards. Each message function is a
 * switch over result codes, and any code it does not name falls to one shared unknown-error text.
 * Only a finished conversion builds its text from its arguments. ResultSessionName reads three
 * parallel spans indexed by session, and it tolerates flag spans shorter than the list of names.
 */
#include "card/ui/ConversionOutcome.h"

#include "card/ConversionResult.h"
#include "card/DataFileSurvey.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "session/file/SessionPairNames.h"
#include "session/settings/ProgramGlobals.h"

namespace {

// The shared text for every code that neither switch names.
constexpr const char* kUnknownError = "Неизвестная ошибка";

} // namespace

void ShowMessage(const DialogMessage& message) {
    AfxMessageBox(message.Text, message.Type);
}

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

DialogMessage ConversionResultMessage(LPARAM result, WPARAM missingBlocks,
                                      std::span<const std::string> unwrittenSessions) {
    switch (result) {
    // This is the only case whose icon depends on its input: information when every session was
    // written, and a warning otherwise. For example, missingBlocks 3 with unwritten {"S1","S4"}
    // gives the count line and then "\nНе записаны: S1, S4".
    case kConvertDone: {
        std::string text =
            FormatText("Преобразование закончено. Пропущеных блоков - %d", static_cast<int>(missingBlocks));
        if (unwrittenSessions.empty())
            return {text, MB_OK | MB_ICONINFORMATION};
        text += "\nНе записаны: ";
        for (std::size_t i = 0; i < unwrittenSessions.size(); ++i)
            text += (i > 0 ? ", " : "") + unwrittenSessions[i];
        return {text, MB_OK | MB_ICONWARNING};
    }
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
                              std::span<const std::int32_t> converted) {
    // An index past the end of converted or textFlags counts as not converted or not a pair, so
    // shorter spans are never read out of range.
    const auto wasConverted = [&](std::size_t i) { return i < converted.size() && converted[i] != 0; };
    const auto isSessionPair = [&](std::size_t i) { return i < textFlags.size() && textFlags[i] == 0; };
    // The writer names the pair after the listed name with its extension replaced, so the listed name itself
    // may be no file at all ("S1.dat", "S1"); the .gv it wrote is what opens.
    const auto writtenGv = [&](std::size_t i) { return OutputPairOf(names[i]).Gv; };
    if (names.empty())
        return {};
    // The quick path looks only at the last listed session and ignores openLastSession. For
    // example, with names {A,B,C} and converted {1,1,0}, it returns empty even though B was
    // written.
    if (quick) {
        const std::size_t last = names.size() - 1;
        return wasConverted(last) && isSessionPair(last) ? writtenGv(last) : std::string();
    }
    if (!openLastSession)
        return {};
    // `i-- > 0` visits size-1 down to 0 without unsigned wraparound. For example, with textFlags
    // {0,0,1} and converted {1,1,1}, C is skipped as a text table and B's .gv is returned.
    for (std::size_t i = names.size(); i-- > 0;)
        if (isSessionPair(i) && wasConverted(i))
            return writtenGv(i);
    return {};
}
