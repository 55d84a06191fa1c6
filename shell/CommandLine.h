#pragma once

// What the path given on the viewer's command line asks for, judged by the first of ".gv", ".ext" and
// ".rgd" that it contains anywhere (case matters: "S.GV" asks for nothing).

#include <string>

struct CommandLineRequest {
    enum Kind {
        Nothing,
        // Open the session whose .gv is path.
        OpenSession,
        // Convert the card file at path.
        ConvertCardFile,
    } kind = Nothing;
    std::string path;
};

// A path containing ".gv" is a session's .gv as it stands; else one containing ".ext" names the session whose
// .gv has every ".ext" replaced by ".gv"; else one containing ".rgd" is a card file.
CommandLineRequest RequestOfCommandLinePath(const std::string& path);
