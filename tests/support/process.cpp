/*
 * Starts an executable as a forked child whose standard input is /dev/null and whose standard
 * output and error go to files in a fresh temporary folder, which the parent reads back on demand.
 * wait polls with WNOHANG and records the exit status and peak memory once, in status_ and
 * peak_rss_. signal and the destructor check status_ so that a child already reaped is never
 * signalled. wait_for_text and wait_for_lines poll the output files and call wait with no time
 * left, so they stop as soon as the child has ended. The destructor kills and reaps a child still
 * running, then removes the folder.
 */
#include "support/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace test_support {

namespace {
// Reads the whole file in binary, so the bytes come back exactly as the child wrote them.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

Process::Process(const std::filesystem::path& exe, const std::filesystem::path& cwd,
                 const std::map<std::string, std::string>& env, const ProcessLimits& limits) {
    // The pid and counter keep the folders of this test process's children apart, for instance
    // hm-proc-4242-0 and then hm-proc-4242-1.
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("hm-proc-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
    const std::string out_path = (dir_ / "out").string();
    const std::string err_path = (dir_ / "err").string();
    // From here on the child leaves only through _exit, so the parent's atexit handlers and
    // buffered streams do not run twice: 126 means setting up failed, 127 that execl returned.
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Per-user folders of its own (empty), so that a developer's own settings and
        // resources cannot change what the tests see.
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        // These are applied after the XDG folders, so `env` can also replace or unset those.
        for (const auto& [k, v] : env) {
            if (v.empty()) {
                ::unsetenv(k.c_str());
            } else {
                ::setenv(k.c_str(), v.c_str(), 1);
            }
        }
        if (limits.address_space_bytes) {
            // The soft and hard limits are both set to the bound, so the child cannot raise it
            // again.
            const rlimit limit{*limits.address_space_bytes, *limits.address_space_bytes};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
        }
        // The output files were opened before this, so a relative `cwd` does not change where they
        // are written.
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        const std::string path = exe.string();
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

// A child not yet reaped is killed and then waited for without a time limit, so it does not remain
// as a zombie.
Process::~Process() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int st = 0;
        ::waitpid(pid_, &st, 0);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// The deadline is checked only after a try, so a timeout of zero still polls once; a child ended
// by SIGKILL gives -9.
std::optional<int> Process::wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int st = 0;
        rusage usage{};
        const pid_t r = ::wait4(pid_, &st, WNOHANG, &usage);
        if (r == pid_) {
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
            peak_rss_ = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // KiB on Linux
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

// After the child is reaped its pid may belong to another process, so no signal is sent then.
void Process::signal(int sig) const {
    if (pid_ > 0 && !status_) ::kill(pid_, sig);
}

std::string Process::out() const { return slurp(dir_ / "out"); }
std::string Process::err() const { return slurp(dir_ / "err"); }

// Text found in a round counts even if the child has ended, because the search comes before the
// exit check.
bool Process::wait_for_text(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (out().find(text) != std::string::npos || err().find(text) != std::string::npos)
            return true;
        if (wait(std::chrono::milliseconds(0))) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Only line breaks in standard output count: "a\nb" has one.
bool Process::wait_for_lines(std::size_t lines, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string o = out();
        if (static_cast<std::size_t>(std::count(o.begin(), o.end(), '\n')) >= lines) return true;
        if (wait(std::chrono::milliseconds(0))) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace test_support
