/*
 * Builds the cannot-open message for path, with platform::WithFileFailureReason adding the reason
 * for error.
 */
#include "session/file/CannotOpenFileText.h"

#include "platform/core/FileFailureReason.h"
#include "platform/core/TextFormat.h"

std::string CannotOpenFileText(const std::string& path, int error) {
    return platform::WithFileFailureReason(FormatText("Не могу открыть файл %s", path.c_str()), error);
}
