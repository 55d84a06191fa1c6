// One of two files with a message-map class of the same name and handlers of the same names, each in its own
// unnamed namespace (FileLocalReceiver.h): the handlers a file's map runs are that file's.

#include "tests/platform/core/FileLocalReceiver.h"

#include <gtest/gtest.h>

namespace {

int FileAnswer() {
    return 1;
}

TEST(FileLocalHandlersFirstFile, EveryEntryRunsThisFilesHandler) {
    ExpectEveryEntryRunsThisFilesHandler();
}

} // namespace
