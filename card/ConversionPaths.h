#pragma once

// The files a session is converted into, named after the output name the dialog lists for it.

#include <string>

struct ConversionPaths {
    std::string Folder; // where the files go: the folder the free space is asked for
    std::string Gv;
    std::string Ext; // the summary paired with Gv, by the one pairing rule of the session files
    std::string Txt;
};

// The output name without the extension of its file name ("/data/Data.2011/s.gv" and "/data/Data.2011/s"
// both give the base "/data/Data.2011/s"), with .gv, .ext and .txt; a name without a folder lies in ".".
ConversionPaths ConversionPathsOf(const std::string& outputName);
