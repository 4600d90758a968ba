#pragma once
// Runs the real program (or any executable) as a child process, with its standard output and
// standard error captured in files, for end-to-end tests.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

class Process {
public:
    // Starts `exe` in `cwd` with the current environment plus `env` (an empty value unsets);
    // its per-user data and configuration folders are empty folders of its own.
    Process(const std::filesystem::path& exe, const std::filesystem::path& cwd,
            const std::map<std::string, std::string>& env = {});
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

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path dir_;
};

}  // namespace test_support
