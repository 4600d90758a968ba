#pragma once
// Running out of memory as an orderly fatal stop: once install() has run, a failed allocation
// on any thread (operator new, or a std::bad_alloc that nothing catches) writes one line on
// standard error and ends the process with exit code 101, like platform::fatal:
//
//   out of memory while loading "sel.cel", in the frame loop
//
// The line names what the program was doing, from the innermost Activity outwards up to the
// first phase (an activity without a name: start-up, the frame loop). Nothing is
// allocated on the way: the line is assembled in a fixed buffer and written with write(2).
// A std::bad_array_new_length that nothing catches (new[] asked for a size that cannot be)
// is no shortage of memory: it goes on to the terminate handler installed before, the
// library's, which names the exception and aborts.
//
//   platform::out_of_memory::install();
//   const platform::out_of_memory::Activity frames("in the frame loop");
//   ...
//   const platform::out_of_memory::Activity load("while loading", key.text());

#include <string_view>

namespace platform::out_of_memory {

// Installs the new-handler and the terminate handler. Idempotent.
void install();

// What the program is doing while it lives: a scope, nested, on the main thread only (the
// threads of the combat systems run while the main thread waits inside an activity, and are
// reported under it). `what` and `name` must outlive the scope; `name`, when not empty, is
// shown in double quotes.
class Activity {
public:
    explicit Activity(std::string_view what, std::string_view name = {});
    ~Activity();
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;

    std::string_view what() const { return what_; }
    std::string_view name() const { return name_; }
    const Activity* outer() const { return outer_; }

private:
    std::string_view what_;
    std::string_view name_;
    const Activity* outer_;
};

// The line that a failed allocation now writes (without its line break), into `buffer`;
// returns the part written, truncated to the buffer. Allocates nothing.
std::string_view describe(char* buffer, std::size_t size);

// Writes that line and ends the process with exit code 101. Allocates nothing.
[[noreturn]] void stop();

}  // namespace platform::out_of_memory
