#pragma once

// Choosing an existing folder of the file system, wherever the program asks for a folder rather than a file.

#include "platform/core/Types.h"

class QWidget;

namespace platform {

// The smallest buffer BrowseForFolder fills.
inline constexpr int kFolderPathBufferMinimum = 260;

// Lets the user choose a folder, modal over owner, starting in initialFolder (UTF-8, at most its first 518
// bytes) or in the current directory when that is null or empty. TRUE when a folder was chosen and its path
// (UTF-8) fits in buffer with its NUL; FALSE when the user cancels, when the path is too long (the buffer is
// left empty then, never holding part of a path), and, without showing anything, for a null buffer or one
// smaller than kFolderPathBufferMinimum.
BOOL BrowseForFolder(QWidget* owner, const char* initialFolder, char* buffer, int bufferSize);

} // namespace platform
