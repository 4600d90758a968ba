#pragma once
// The framework context: window, OpenGL, timer, input state and the resource file system.
// A headless context has only the file system; loaders and tests without a display use it.

#include <memory>

#include "platform/framework/filesystem.hpp"

namespace platform::framework {

class Context {
public:
    // A context that has a file system and nothing else: no window, no drawing.
    static std::unique_ptr<Context> headless(Filesystem fs);

    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Filesystem& filesystem() { return fs_; }
    const Filesystem& filesystem() const { return fs_; }

    // Window, graphics, timer and events are added by the windowed builder (context_builder).

private:
    explicit Context(Filesystem fs);
    Filesystem fs_;
};

}  // namespace platform::framework
