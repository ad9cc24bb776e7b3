// Reads arbitrary bytes as a filter file, as the filter builder's Open does. A file read
// without error must describe itself and write back to text that reads as the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FilterDescription.h"
#include "FilterFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    try {
        const clavix::FilterGroup root = clavix::readFilter(content);
        const QString description = clavix::filterDescription({root, true});
        if (description.isEmpty() || clavix::readFilter(clavix::writeFilter(root)) != root) {
            std::abort();
        }
    } catch (const clavix::FilterFileError&) {
        return 0;
    }
    return 0;
}
