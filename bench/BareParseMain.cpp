// The honest single-thread parse of a table file as a whole process, the floor that
// `clavix-dbf load` is measured against (scripts/load-ratio.sh).
//   clavix-bare-parse FILE            parses FILE and prints its record count
//   clavix-bare-parse --folder ROWS   prints the benchmarks' store folder of a session of ROWS
//                                     presses, writing it first when it is not there yet
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "BareParse.h"
#include "BenchData.h"

int main(int argc, char** argv) {
    const bool folder = argc == 3 && std::string_view(argv[1]) == "--folder";
    if (argc != 2 && !folder) {
        std::cerr << "usage: clavix-bare-parse FILE | --folder ROWS\n";
        return 2;
    }
    try {
        if (folder) {
            std::cout << clavix::bench::sessionFolder(std::stoul(argv[2])).string() << '\n';
        } else {
            std::cout << clavix::bench::bareParse(argv[1]) << " records\n";
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
