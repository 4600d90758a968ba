// The benchmarks' entry point. What the program's code prints on standard output while it is
// measured (a fight's "deleting entity" lines, tens of thousands of them) would bury the
// figures: during the run standard output goes to /dev/null, and the results are written to
// the standard output that the benchmark was started with.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ostream>
#include <streambuf>

namespace {

// Unbuffered output straight to a file descriptor.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd) {}

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::streamsize done = 0;
        while (done < n) {
            const ssize_t wrote = ::write(fd_, s + done, static_cast<std::size_t>(n - done));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) break;
            done += wrote;
        }
        return done;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }

private:
    int fd_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Made while standard output is still the caller's, so that its colours follow it.
    benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();

    std::fflush(stdout);
    const int results_fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (results_fd < 0 || null_fd < 0 || ::dup2(null_fd, STDOUT_FILENO) < 0) {
        std::perror("cannot set standard output aside");
        return 1;
    }
    ::close(null_fd);
    DescriptorBuffer buffer(results_fd);
    std::ostream results(&buffer);
    display->SetOutputStream(&results);

    benchmark::RunSpecifiedBenchmarks(display);
    benchmark::Shutdown();
    std::fflush(stdout);
    ::close(results_fd);
    return 0;
}
