#pragma once

// How the conversion dialog asks the user for a file or a folder: the program's file dialogs and folder
// chooser, which a test replaces with its own answers. Each answers the path chosen, or nothing when the
// user cancels.

#include <functional>
#include <optional>
#include <string>

class CWnd;

struct ConvertFileChoosers {
    // An existing card data file, starting in the folder.
    std::function<std::optional<std::string>(CWnd& owner, const std::string& folder)> DataFile;
    // The output file of one session, proposing its current name; the file need not exist (the conversion
    // asks before it writes over one).
    std::function<std::optional<std::string>(CWnd& owner, const std::string& name, bool textTable)>
        OutputFile;
    // The folder for every session's output, starting in the folder.
    std::function<std::optional<std::string>(CWnd& owner, const std::string& folder)> OutputFolder;
};

// The choosers in use: the program's own unless a test installed others.
const ConvertFileChoosers& CurrentConvertFileChoosers();
// Installs choosers; a member left empty keeps the program's own for that choice, and an empty set brings all
// of them back.
void SetConvertFileChoosers(ConvertFileChoosers choosers);
