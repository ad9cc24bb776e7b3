#include "Fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    auto reading = std::async(std::launch::async, read);
    if (reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready) {
        reading.get();
        return true;
    }
    // A writer that comes and goes releases a reader blocked in open().
    while (reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            ::close(writer);
        }
    }
    reading.get();
    return false;
}

}  // namespace clavix::testing
