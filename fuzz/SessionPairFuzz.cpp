// A session pair from outside: the .gv and .ext of the input (fuzz/FuzzInput.h) opened by the document as the
// viewer opens a file the user chose, then, when it opens, read, navigated and drawn as the viewer shows it.

#include "fuzz/FuzzInput.h"
#include "fuzz/SessionExercise.h"
#include "session/document/TavikDoc.h"
#include "session/file/SessionFileFormat.h"
#include "tests/support/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const testsupport::TempDir folder;
    static const std::string gvPath = folder.File("session.gv");
    static CTavikDoc document;

    const auto files = fuzz::SplitFiles({data, size}, 2);
    fuzz::WriteWholeFile(gvPath, files[0]);
    fuzz::WriteWholeFile(ExtPathOf(gvPath), files[1]);

    document.OpenSession(gvPath);
    if (document.HasSession())
        fuzz::ExerciseSession(*document.GetSession());
    document.CloseSession();
    return 0;
}
