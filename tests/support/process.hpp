#pragma once
// Runs the real program (or any executable) as a child process, with its standard output and
// standard error captured in files, for end-to-end tests.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// Bounds for the child.
struct ProcessLimits {
    // RLIMIT_AS, when given: an allocation past it fails in the child instead of taking the
    // machine's memory. Meaningless under the address sanitizer, which reserves far more.
    std::optional<std::uint64_t> address_space_bytes;
};

class Process {
public:
    // Starts `exe` in `cwd` with the current environment plus `env` (an empty value unsets);
    // its per-user data and configuration folders are empty folders of its own.
    Process(const std::filesystem::path& exe, const std::filesystem::path& cwd,
            const std::map<std::string, std::string>& env = {}, const ProcessLimits& limits = {});
    ~Process();  // kills the child if it still runs
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    // The exit code once it has ended, -signal if a signal ended it, nothing on time-out.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    void signal(int sig) const;
    std::string out() const;
    std::string err() const;
    // Waits until standard output holds `lines` line breaks (or the child ended).
    bool wait_for_lines(std::size_t lines, std::chrono::milliseconds timeout);
    // Waits until standard output or standard error holds `text` (or the child ended).
    bool wait_for_text(const std::string& text, std::chrono::milliseconds timeout);
    // The child's peak resident memory in bytes, once it has ended and been waited for.
    std::optional<std::uint64_t> peak_rss_bytes() const { return peak_rss_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::optional<std::uint64_t> peak_rss_;
    std::filesystem::path dir_;
};

}  // namespace test_support
