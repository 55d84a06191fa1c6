/*
 * Derives a session's output folder and its .gv, .ext and .txt paths from one output name; .gv and
 * .ext come from the shared pairing rule.
 */
#include "card/ConversionPaths.h"

#include "session/file/SessionPairNames.h"
#include "session/output/OutputLocation.h"

ConversionPaths ConversionPathsOf(const std::string& outputName) {
    SessionPairPaths pair = OutputPairOf(outputName);
    ConversionPaths paths;
    paths.Folder = OutputFolderOf(outputName);
    paths.Gv = std::move(pair.Gv);
    paths.Ext = std::move(pair.Ext);
    paths.Txt = OutputBaseOf(outputName) + ".txt";
    return paths;
}
