// clavix-demo-data OUTDIR: writes a head office folder of demo stores for trying the viewer.

#include <exception>
#include <filesystem>
#include <iostream>

#include "DemoData.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: clavix-demo-data OUTDIR\n";
        return 1;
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
