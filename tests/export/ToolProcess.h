#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace clavix::testing {

// clavix-dbf run as its own process, as a cron job runs it: what the export leaves behind when
// the process dies or the system refuses a write.

struct ToolRun {
    int status = -1;  // the exit status; -1 when killed
    std::string out;
    std::string err;
};

// Runs clavix-dbf with the arguments to its end. fileSizeLimit: the largest file it may write
// (RLIMIT_FSIZE), as a full disk refuses the write past it.
ToolRun runTool(const std::vector<std::string>& args,
                std::optional<std::uint64_t> fileSizeLimit = std::nullopt);

// Starts clavix-dbf, its output dropped; the caller kills it.
pid_t startTool(const std::vector<std::string>& args);
// Kills it (SIGKILL) and waits for it; returns whether it was still running.
bool killTool(pid_t pid);

}  // namespace clavix::testing
