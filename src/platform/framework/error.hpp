#pragma once
// The framework's error: what went wrong in the window, the renderer, the configuration
// file or the resource file system.

#include <string>
#include <string_view>

namespace platform::framework {

class FrameworkError {
public:
    enum class Kind {
        Filesystem,        // a root cannot be read, a path is refused, a read failed
        ResourceNotFound,  // no root has the file
        Config,            // "/conf.toml" is malformed
        Window,            // the window or its OpenGL context cannot be made
        Render,            // a drawing step failed
        Other,
    };

    FrameworkError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    static FrameworkError filesystem(std::string text) {
        return {Kind::Filesystem, std::move(text)};
    }
    static FrameworkError not_found(std::string path) {
        return {Kind::ResourceNotFound, std::move(path)};
    }
    static FrameworkError config(std::string text) { return {Kind::Config, std::move(text)}; }
    static FrameworkError window(std::string text) { return {Kind::Window, std::move(text)}; }
    static FrameworkError render(std::string text) { return {Kind::Render, std::move(text)}; }

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    // "Resource not found: /menu.ron", "Filesystem error: ...", ...
    std::string message() const;
    // ResourceNotFound("/menu.ron"), FilesystemError("..."), ...
    std::string debug_form() const;

    friend bool operator==(const FrameworkError&, const FrameworkError&) = default;

private:
    Kind kind_;
    std::string text_;
};

}  // namespace platform::framework
