#include "platform/out_of_memory.hpp"

#include <atomic>
#include <exception>
#include <new>

#include "platform/fatal.hpp"

namespace platform::out_of_memory {

namespace {

// The innermost activity of the main thread; read by whichever thread runs out of memory.
std::atomic<const Activity*> current{nullptr};

std::terminate_handler previous_terminate = nullptr;

// The longest part of a name that the line shows.
constexpr std::size_t kNameShown = 200;

// Appends to a fixed buffer, dropping what does not fit.
class Line {
public:
    Line(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {}
    void put(char c) {
        if (used_ < size_) buffer_[used_++] = c;
    }
    void put(std::string_view text) {
        for (const char c : text) put(c);
    }
    // In double quotes, with backslashes, quotes and line breaks escaped.
    void quoted(std::string_view text) {
        put('"');
        const bool cut = text.size() > kNameShown;
        for (const char c : text.substr(0, kNameShown)) {
            if (c == '\\' || c == '"') {
                put('\\');
                put(c);
            } else if (c == '\n') {
                put("\\n");
            } else if (static_cast<unsigned char>(c) < 0x20) {
                put('?');
            } else {
                put(c);
            }
        }
        put('"');
        if (cut) put("...");
    }
    std::string_view text() const { return {buffer_, used_}; }

private:
    char* buffer_;
    std::size_t size_;
    std::size_t used_ = 0;
};

void on_new_failure() { stop(); }

void on_terminate() {
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_array_new_length&) {
            // A size that cannot be (new[] of a negative or overflowing count), thrown before
            // anything is allocated: a fault of the program, not memory running out. The
            // library's own handler names it.
        } catch (const std::bad_alloc&) {
            stop();
        } catch (...) {
        }
    }
    if (previous_terminate != nullptr) previous_terminate();
    std::abort();
}

}  // namespace

void install() {
    std::set_new_handler(&on_new_failure);
    const std::terminate_handler was = std::set_terminate(&on_terminate);
    if (was != &on_terminate) previous_terminate = was;
}

Activity::Activity(std::string_view what, std::string_view name)
    : what_(what), name_(name), outer_(current.load(std::memory_order_relaxed)) {
    current.store(this, std::memory_order_release);
}

Activity::~Activity() { current.store(outer_, std::memory_order_release); }

std::string_view describe(char* buffer, std::size_t size) {
    Line line(buffer, size);
    line.put("out of memory");
    bool first = true;
    for (const Activity* a = current.load(std::memory_order_acquire); a != nullptr;
         a = a->outer()) {
        line.put(first ? " " : ", ");
        first = false;
        line.put(a->what());
        if (a->name().empty()) break;  // a phase: the ones around it say no more
        line.put(' ');
        line.quoted(a->name());
    }
    return line.text();
}

void stop() {
    // One buffer per thread: two threads that run out at once do not share it. platform::fatal
    // with a bare message allocates nothing and lets one of them write.
    thread_local char buffer[1024];
    platform::fatal(describe(buffer, sizeof buffer));
}

}  // namespace platform::out_of_memory
