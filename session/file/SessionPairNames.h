#pragma once

// How the two files of a session pair are named, for every reader and writer of pairs: the open and its
// preview, Save As, the conversion of a card's sessions, the calculated-session writer and the command line.
// A .ext is always named from its .gv (ExtPathOf).
// Only the file name takes part: a folder whose name holds ".gv" or ".ext" stays as it is, so a pair always
// lies in one folder.

#include <optional>
#include <string>
#include <string_view>

struct SessionPairPaths {
    std::string Gv;
    std::string Ext;
};

// Whether the file name of path (what follows its last "/") holds text; case matters.
bool FileNameContains(std::string_view path, std::string_view text);

// The .ext of a .gv: every ".gv" of its file name replaced by ".ext" (case matters: "s.GV" stays as it is).
std::string ExtPathOf(std::string_view gvPath);
// The .gv of a .ext: every ".ext" of its file name replaced by ".gv".
std::string GvPathOfExt(std::string_view extPath);

// The pair Save As writes for the name chosen: the .gv is the name itself, or the name followed by ".gv"
// when its file name holds no ".gv".
SessionPairPaths SaveAsPairOf(std::string_view path);
// The pair a writer names after an output name: the .gv is the name without the extension of its file name,
// followed by ".gv".
SessionPairPaths OutputPairOf(const std::string& outputName);

// The file of the pair that a question about overwriting names: the .gv when it exists, else the .ext when
// it exists, else nothing.
std::optional<std::string> ExistingFileOf(const SessionPairPaths& pair);
