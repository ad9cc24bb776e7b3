#pragma once

#include <filesystem>
#include <functional>

namespace clavix::testing {

// A FIFO in place of a file. Opening it for reading waits until a writer comes, so a reader
// that opens it blindly never returns on its own.
class Fifo {
public:
    explicit Fifo(std::filesystem::path path);
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Runs read on another thread. True when it returned by itself; false when it still waited
    // after a generous while and had to be set free by opening the FIFO for writing, or for
    // reading when it was a writer that waited.
    bool returnsByItself(const std::function<void()>& read) const;

private:
    std::filesystem::path path_;
};

// Fifo::returnsByItself for a FIFO made elsewhere.
bool returnsByItself(const std::filesystem::path& fifo, const std::function<void()>& read);

}  // namespace clavix::testing
