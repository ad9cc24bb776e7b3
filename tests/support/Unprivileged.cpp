/*
 * Runs a callback directly, or under root in a forked child that drops to the nobody user, and
 * carries its text result back through a pipe. The parent reads until the child closes its end,
 * then waits for it. A failed step comes back as a "child failed:" text rather than an exception,
 * and so does a std::exception thrown by the work.
 */
#include "Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>

namespace clavix::testing {

namespace {

constexpr uid_t kNobody = 65534;

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        // A failed or empty write stops quietly; the parent then gets a shorter text.
        if (wrote <= 0) {
            return;
        }
        done += static_cast<std::size_t>(wrote);
    }
}

}  // namespace

std::string runUnprivileged(const std::function<std::string()>& work) {
    if (::geteuid() != 0) {
        return work();
    }
    int channel[2];
    if (::pipe(channel) != 0) {
        return "child failed: no pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return "child failed: no fork";
    }
    if (child == 0) {
        ::close(channel[0]);
        std::string result;
        // Groups are cleared and the group id is set before the user id, since once setuid drops
        // root the process can no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            result = "child failed: cannot become nobody";
        } else {
            try {
                result = work();
            } catch (const std::exception& error) {
                result = std::string("child failed: ") + error.what();
            }
        }
        writeAll(channel[1], result);
        ::close(channel[1]);
        // No exit handlers: they belong to the parent's test run.
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    // Reading to end of file before waitpid keeps a child with a large result from blocking on a
    // full pipe.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal reports failure; the exit code itself is not examined.
    if (!WIFEXITED(status)) {
        return "child failed: it did not finish";
    }
    return result;
}

}  // namespace clavix::testing
