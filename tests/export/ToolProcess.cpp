/*
 * Runs the clavix-dbf binary in a forked child so a test can watch how it exits, is killed or has
 * a write refused. runTool sends the child's stdout and stderr to files in a temporary folder, can
 * cap the size of files it writes, waits for it and returns the exit status with both outputs.
 * startTool throws the output away and returns at once; the caller must then call killTool, which
 * reaps the child whether or not it is still running.
 */
#include "ToolProcess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "TempFolder.h"

namespace clavix::testing {

namespace {

[[noreturn]] void execTool(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // argv[0] is the program path, and copies of the arguments supply the writable char* pointers
    // that execv expects.
    std::string program = CLAVIX_DBF_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // execv returns only on failure; _exit ends the child without running the parent's cleanup.
    _exit(127);
}

void redirect(int target, const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The target descriptor now refers to the file, so the descriptor open returned is no longer
    // needed.
    dup2(fd, target);
    close(fd);
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

ToolRun runTool(const std::vector<std::string>& args, std::optional<std::uint64_t> fileSizeLimit) {
    // The folder lives until return, so both files are read before it is removed.
    const TempFolder outputs;
    const std::string out = (outputs / "out").string();
    const std::string err = (outputs / "err").string();
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        redirect(STDOUT_FILENO, out);
        redirect(STDERR_FILENO, err);
        if (fileSizeLimit) {
            // A write past the limit then fails with EFBIG instead of ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*fileSizeLimit, *fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execTool(args);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal reports -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(out), contents(err)};
}

pid_t startTool(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        redirect(STDOUT_FILENO, "/dev/null");
        redirect(STDERR_FILENO, "/dev/null");
        execTool(args);
    }
    return pid;
}

bool killTool(pid_t pid) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 only while the child is still running; a child that has
    // already exited is reaped here.
    const bool running = waitpid(pid, &status, WNOHANG) == 0;
    if (running) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return running;
}

}  // namespace clavix::testing
