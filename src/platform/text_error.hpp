#pragma once
// The error of the text readers (object notation, YAML): what was expected, and where (1-based
// line and column; 0 when the error has no place in a text, e.g. a failed read of the stream).

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class TextError {
public:
    TextError() = default;
    TextError(std::string message, std::size_t line = 0, std::size_t column = 0)
        : message_(std::move(message)), line_(line), column_(column) {}

    // The error at byte `offset` of `text`; columns count characters (every byte but UTF-8
    // continuation bytes), an offset past the end counts as the end.
    static TextError at_offset(std::string_view text, std::size_t offset, std::string message);
    // A text of `bytes` bytes refused unread, being longer than the reader's `limit`.
    static TextError too_long(std::size_t bytes, std::size_t limit);

    // The error with its text led by the name of the resource whose text its reader was
    // handed ("/menu.ron: a text of ..."), its line and column kept: the loaders name the file
    // of every error in a file's data, a text refused unread as much as a fault in it.
    TextError naming(std::string_view resource) &&;

    // "3:14: expected `:` after the field name `x`", or the bare text without a position.
    std::string message() const;
    // Error { message: "expected ...", line: 3, column: 14 }
    std::string debug_form() const;

    const std::string& text() const { return message_; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

    friend bool operator==(const TextError&, const TextError&) = default;

private:
    std::string message_;
    std::size_t line_ = 0;
    std::size_t column_ = 0;
};

}  // namespace platform
