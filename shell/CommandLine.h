#pragma once

// What the path given on the viewer's command line asks for, judged by the first of ".gv", ".ext" and
// ".rgd" that its file name contains (case matters: "S.GV" asks for nothing). The folders play no part: a
// card file in a folder named "x.gv" is a card file.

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

// A file name containing ".gv" is a session's .gv as it stands; else one containing ".ext" names the session
// whose .gv pairs with it (every ".ext" of the file name replaced by ".gv"); else one containing ".rgd" is a
// card file.
CommandLineRequest RequestOfCommandLinePath(const std::string& path);
