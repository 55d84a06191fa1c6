// Writes the demonstration's files into a folder: a session to look at in the viewer at once (demo.gv with
// its .ext) and a card data file (data.rgd) to convert into more, all of a three-phase 50 Hz feeder, and a
// firmware image (example.hex) for the card writer's example device to write onto that card.
//
//   tavik_demo_files <folder>    writes the files, prints the path of the .gv, then that of the card file,
//                                then that of the firmware image
//   tavik_demo_files --help      prints how to use it

#include "tests/support/DemoFiles.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>

namespace {

void PrintUsage(std::ostream& out, const char* program) {
    out << "usage: " << program << " <folder>\n"
        << "Writes a demonstration session <folder>/demo.gv with its .ext, a demonstration card file\n"
        << "<folder>/data.rgd and a firmware image <folder>/example.hex for the card writer, and prints\n"
        << "their paths, one a line.\n"
        << "A folder whose name starts with '-' is given as ./-name.\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        PrintUsage(std::cout, argv[0]);
        return 0;
    }
    // An option it does not know is refused rather than taken for the name of a folder to make.
    if (argc != 2 || argv[1][0] == '-') {
        PrintUsage(std::cerr, argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        const std::string gvPath = (folder / "demo.gv").string();
        const std::string cardPath = (folder / "data.rgd").string();
        const std::string hexPath = (folder / "example.hex").string();
        demo::WriteDemoSession(gvPath);
        demo::WriteDemoCard(cardPath);
        demo::WriteDemoFirmware(hexPath);
        std::cout << gvPath << '\n' << cardPath << '\n' << hexPath << '\n';
        return 0;
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << '\n';
        return 1;
    }
}
