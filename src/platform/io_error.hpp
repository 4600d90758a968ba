#pragma once
// The I/O error of the DOS-format readers: running out of input, a corrupt file, or
// anything else that went wrong while reading.

#include <string>
#include <string_view>

namespace platform {

enum class IoErrorKind {
    UnexpectedEof,  // the input ended before a value was complete
    InvalidData,    // the file is too short for its own tables, or points outside itself
    Other,
};

class IoError {
public:
    IoError(IoErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

    // "failed to fill whole buffer"
    static IoError unexpected_eof();
    // A corrupt file; `what` says what is wrong ("corrupt PIV file: ...").
    static IoError corrupt(std::string what);

    IoErrorKind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    // Error { kind: UnexpectedEof, message: "failed to fill whole buffer" }
    std::string debug_form() const;

    friend bool operator==(const IoError&, const IoError&) = default;

private:
    IoErrorKind kind_;
    std::string message_;
};

std::string_view io_error_kind_name(IoErrorKind kind);

}  // namespace platform
