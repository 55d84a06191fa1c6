/*
 * Turns the errno of a failed file call into a line for the user: the program's own sentence for
 * the common causes, the system's text for any other, put under a caller's first line.
 */
#include "platform/core/FileFailureReason.h"

#include <cerrno>
#include <system_error>

namespace platform {

std::string FileFailureReason(int error) {
    switch (error) {
    case EWOULDBLOCK:
    case EBUSY:
        return "Файл занят другой программой.";
    case EACCES:
    case EPERM:
        return "Нет доступа к файлу.";
    case ENOENT:
        return "Файл не найден.";
    case ENOSPC:
    case EDQUOT:
        return "Нет места на диске.";
    case EROFS:
        return "Носитель защищён от записи.";
    default:
        return std::generic_category().message(error);
    }
}

std::string WithFileFailureReason(const std::string& firstLine, int error) {
    // Error 0 adds nothing, so no second line with an empty reason is shown.
    if (error == 0)
        return firstLine;
    return firstLine + "\n" + FileFailureReason(error);
}

} // namespace platform
