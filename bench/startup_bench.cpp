// Start-up to the first frame on the screen (needs a display): the program up to its first
// menu frame, against a bare SDL2 + OpenGL window that clears and presents, measured in turns
// in the same run. Each start is a new process; the time runs from the spawn until the
// window's content is no longer black. Beside it, the start up to the program's first line
// (the screen's rectangle, once the display has been reached and the window opened), against
// another build of the program in the same turns.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/process.hpp"
#include "support/temp_dir.hpp"
#include "support/x11.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The bare window: this executable run again with HM_BARE_WINDOW set.
void bare_window() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) std::_Exit(3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr) std::_Exit(4);
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (gl == nullptr) std::_Exit(5);
    for (bool running = true; running;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) running = false;
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        SDL_Delay(16);
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::_Exit(0);
}

[[maybe_unused]] const bool kBare = [] {
    if (std::getenv("HM_BARE_WINDOW") != nullptr) bare_window();
    return false;
}();

// Seconds from the spawn to a window showing anything but black.
double first_frame(test_support::X11Display& x, const std::filesystem::path& exe,
                   const std::map<std::string, std::string>& env) {
    test_support::TempDir cwd;
    const auto start = Clock::now();
    test_support::Process p(exe, cwd.path(), env);
    const auto window = x.find_window(p.pid(), 20s);
    if (!window) return -1.0;
    while (Clock::now() - start < 20s) {
        const test_support::Screenshot s = x.capture(*window);
        for (std::size_t i = 0; i < s.rgb.size(); i += 3 * 97)
            if (s.rgb[i] != 0 || s.rgb[i + 1] != 0 || s.rgb[i + 2] != 0) {
                const double took = std::chrono::duration<double>(Clock::now() - start).count();
                p.signal(SIGTERM);
                p.wait(10s);
                return took;
            }
        std::this_thread::sleep_for(1ms);
    }
    return -1.0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_StartupToFirstFrame(benchmark::State& bench) {
    if (std::getenv("DISPLAY") == nullptr) return bench.SkipWithError("no display");
    test_support::X11Display x;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    // HM_STARTUP_OTHER: another build of the program (an earlier commit, say), in the same turns.
    const char* other_exe = std::getenv("HM_STARTUP_OTHER");
    std::vector<double> program, bare, other;
    for (auto _ : bench) {
        for (int turn = 0; turn < 15; ++turn) {
            bare.push_back(first_frame(x, self, {{"HM_BARE_WINDOW", "1"}}));
            program.push_back(first_frame(x, HM_EXECUTABLE, {{"HARROWMEREFEN_SOURCE_DIR", ""}}));
            if (other_exe != nullptr)
                other.push_back(first_frame(x, other_exe, {{"HARROWMEREFEN_SOURCE_DIR", ""}}));
            if (bare.back() < 0 || program.back() < 0) return bench.SkipWithError("no frame");
        }
    }
    bench.counters["program_ms"] = median(program) * 1000.0;
    bench.counters["bare_window_ms"] = median(bare) * 1000.0;
    bench.counters["ratio"] = median(program) / median(bare);
    if (!other.empty()) {
        bench.counters["other_ms"] = median(other) * 1000.0;
        bench.counters["other_ratio"] = median(other) / median(bare);
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Iterations(1)->Unit(benchmark::kSecond);

// Seconds from the spawn to the program's first line on standard output.
double first_line(const std::filesystem::path& exe) {
    test_support::TempDir cwd;
    const auto start = Clock::now();
    test_support::Process p(exe, cwd.path(), {{"HARROWMEREFEN_SOURCE_DIR", ""}});
    if (!p.wait_for_lines(1, 20s)) return -1.0;
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    p.signal(SIGTERM);
    p.wait(10s);
    return took;
}

// The program against HM_STARTUP_OTHER (an earlier commit's build, say), turn by turn.
void BM_StartupToFirstLine(benchmark::State& bench) {
    if (std::getenv("DISPLAY") == nullptr) return bench.SkipWithError("no display");
    const char* other_exe = std::getenv("HM_STARTUP_OTHER");
    std::vector<double> program, other;
    for (auto _ : bench) {
        for (int turn = 0; turn < 15; ++turn) {
            program.push_back(first_line(HM_EXECUTABLE));
            if (other_exe != nullptr) other.push_back(first_line(other_exe));
            if (program.back() < 0 || (!other.empty() && other.back() < 0)) {
                return bench.SkipWithError("no line");
            }
        }
    }
    bench.counters["program_ms"] = median(program) * 1000.0;
    if (!other.empty()) {
        bench.counters["other_ms"] = median(other) * 1000.0;
        bench.counters["ratio"] = median(program) / median(other);
    }
}
BENCHMARK(BM_StartupToFirstLine)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
