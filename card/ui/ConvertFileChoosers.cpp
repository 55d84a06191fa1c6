/*
 * Keeps one process-wide set of three choosers in a function-local static, built on first use from
 * the program's own file dialogs and folder chooser. The conversion dialog reads the set through
 * CurrentConvertFileChoosers each time it asks, so a set installed by SetConvertFileChoosers
 * applies from the next question on. Installing a set never leaves a member empty.
 */
#include "card/ui/ConvertFileChoosers.h"

#include "platform/core/ShellServices.h"
#include "platform/ui/FolderChooser.h"
#include "platform/ui/dialogs/FileDialog.h"

#include <array>

namespace {

// The folder chooser's result buffer.
constexpr int kFolderBufferSize = 998;

std::optional<std::string> ChooseDataFile(CWnd& owner, const std::string& folder) {
    // An opening dialog that accepts only existing files and lists .rgd files.
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "Registrator Files (*.rgd)|*.rgd||", &owner);
    dialog.SetInitialFolder(folder);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.GetPathName();
}

std::optional<std::string> ChooseOutputFile(CWnd& owner, const std::string& name, bool textTable) {
    // The default extension follows textTable, so a name typed without an extension gets .txt or
    // .gv.
    CFileDialog dialog(FALSE, textTable ? "txt" : "gv", name.c_str(), OFN_HIDEREADONLY,
                       textTable ? "txt Files (*.txt)|*.txt||" : "GV Files (*.gv)|*.gv||", &owner);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.GetPathName();
}

std::optional<std::string> ChooseOutputFolder(CWnd& owner, const std::string& folder) {
    // The buffer is zero-filled so the string built from it always stops at a NUL inside the
    // buffer.
    std::array<char, kFolderBufferSize> buffer{};
    if (!platform::BrowseForFolder(owner.Widget(), folder.c_str(), buffer.data(), kFolderBufferSize))
        return std::nullopt;
    return std::string(buffer.data());
}

ConvertFileChoosers ProgramChoosers() {
    return {ChooseDataFile, ChooseOutputFile, ChooseOutputFolder};
}

ConvertFileChoosers& Choosers() {
    // The set is built once, on first call. SetConvertFileChoosers then overwrites this same
    // object.
    static ConvertFileChoosers choosers = ProgramChoosers();
    return choosers;
}

} // namespace

const ConvertFileChoosers& CurrentConvertFileChoosers() {
    return Choosers();
}

void SetConvertFileChoosers(ConvertFileChoosers choosers) {
    // A fresh set of the program's choosers supplies any member the caller left empty, so every
    // member stays callable.
    ConvertFileChoosers own = ProgramChoosers();
    if (!choosers.DataFile)
        choosers.DataFile = std::move(own.DataFile);
    if (!choosers.OutputFile)
        choosers.OutputFile = std::move(own.OutputFile);
    if (!choosers.OutputFolder)
        choosers.OutputFolder = std::move(own.OutputFolder);
    Choosers() = std::move(choosers);
}
