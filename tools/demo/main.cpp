// clavix-demo-data OUTDIR: writes a head office folder of demo stores for trying the viewer.

#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "DemoData.h"

int main(int argc, char* argv[]) {
    // An option is never taken for a folder: "--help" would otherwise become one, full of stores.
    if (argc != 2 || std::string_view(argv[1]).starts_with('-')) {
        const bool asked = argc == 2 && (std::string_view(argv[1]) == "--help" ||
                                         std::string_view(argv[1]) == "-h");
        (asked ? std::cout : std::cerr) << "usage: clavix-demo-data OUTDIR\n";
        return asked ? 0 : 1;
    }
    try {
        clavix::tools::writeDemoData(
            argv[1], [](const std::filesystem::path& path, std::size_t records) {
                std::cout << path.string() << ": " << records << " records\n";
            });
    } catch (const std::exception& error) {
        std::cerr << "clavix-demo-data: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
