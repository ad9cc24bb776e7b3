#include "Fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace clavix::testing {

Fifo::Fifo(std::filesystem::path path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0644) != 0) {
        throw std::runtime_error("cannot make the FIFO " + path_.string());
    }
}

bool Fifo::returnsByItself(const std::function<void()>& read) const {
    return testing::returnsByItself(path_, read);
}

bool returnsByItself(const std::filesystem::path& fifo, const std::function<void()>& read) {
    auto reading = std::async(std::launch::async, read);
    if (reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready) {
        reading.get();
        return true;
    }
    // A writer that comes and goes releases a reader blocked in open(), a reader that drains
    // the pipe a writer, which must then not die of writing into a pipe with no reader.
    ::signal(SIGPIPE, SIG_IGN);
    while (reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            ::close(writer);
        }
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        if (reader >= 0) {
            char drained[4096];
            while (::read(reader, drained, sizeof drained) > 0) {
            }
            ::close(reader);
        }
    }
    reading.get();
    return false;
}

}  // namespace clavix::testing
