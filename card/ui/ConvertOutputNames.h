#pragma once

// The paths the conversion dialog works with: the card's data file, each session's output file, and what
// becomes of an output name when the user marks the session for a text table or moves every output to
// another folder. Folders are given with or without their closing "/".

#include "card/RgdSessionHeader.h"

#include <string>

// data.rgd in the card's folder (a mount point); in the current folder for an empty one.
std::string CardDataFilePath(const std::string& cardFolder);
// The folder of a chosen file, without its closing "/" except for the root itself.
std::string FolderOfFile(const std::string& path);
// The folder with a closing "/"; an empty folder stays empty.
std::string FolderWithSeparator(const std::string& folder);

// "<session>_<device>_<analog count>_<digital count>.gv" in the data folder.
std::string DefaultOutputName(const std::string& dataFolder, const RgdSessionHeader& header);
// The name with the extension of its file name (the text after the last dot that follows the last "/")
// replaced by ".txt" for a text table, else by ".gv"; a file name without a dot gets the extension added.
std::string WithConversionExtension(const std::string& name, bool textTable);
// The file name of name (what follows its last "/") in the folder.
std::string MovedToFolder(const std::string& name, const std::string& folder);
