#include "card/ConversionPaths.h"

#include "session/OutputLocation.h"
#include "session/SessionFileFormat.h"

ConversionPaths ConversionPathsOf(const std::string& outputName) {
    const std::string base = OutputBaseOf(outputName);
    ConversionPaths paths;
    paths.Folder = OutputFolderOf(outputName);
    paths.Gv = base + ".gv";
    paths.Ext = ExtPathOf(paths.Gv);
    paths.Txt = base + ".txt";
    return paths;
}
