#pragma once
// The error of the "collide.hit" reader, variants in order: Io, Syntax, IntParse, NoFileName,
// NoCollisions, NoBoundingBoxCount, XCoord, YCoord. Debug forms: Io(Error { .. }),
// Syntax(SyntaxError { .. }), NoFileName, ...

#include <cstddef>
#include <string>

#include "files/collide_grammar.hpp"
#include "platform/io_error.hpp"
#include "platform/number.hpp"
#include "platform/tagged.hpp"

namespace files::collide {

// A decimal text that is no u32.
struct IntParseError {
    using Kind = platform::NumberError;
    Kind kind = Kind::InvalidDigit;

    std::string message() const;
    // ParseIntError { kind: InvalidDigit }
    std::string debug_form() const;
    friend bool operator==(const IntParseError&, const IntParseError&) = default;
};

struct CollideErrorVariants {
    using Io = platform::tagged::Wrapped<"Io", platform::IoError>;
    using Syntax = platform::tagged::Wrapped<"Syntax", CollideSyntaxError>;
    using IntParse = platform::tagged::Wrapped<"IntParse", IntParseError>;
    using NoFileName =
        platform::tagged::Unit<"NoFileName", "No filename found parsing collide.hit">;
    using NoCollisions =
        platform::tagged::Unit<"NoCollisions", "No collisions found parsing collide.hit">;
    using NoBoundingBoxCount =
        platform::tagged::Unit<"NoBoundingBoxCount",
                               "Missing bounding box count parsing collide.hit">;
    using XCoord = platform::tagged::Unit<"XCoord", "Couldn't parse x coord">;
    using YCoord = platform::tagged::Unit<"YCoord", "Couldn't parse y coord">;
};

// From any of the variants: CollideError(CollideError::NoFileName{}).
class CollideError
    : public CollideErrorVariants,
      public platform::Tagged<std::size_t, CollideErrorVariants::Io, CollideErrorVariants::Syntax,
                              CollideErrorVariants::IntParse, CollideErrorVariants::NoFileName,
                              CollideErrorVariants::NoCollisions,
                              CollideErrorVariants::NoBoundingBoxCount,
                              CollideErrorVariants::XCoord, CollideErrorVariants::YCoord> {
public:
    using Tagged::Tagged;
};

}  // namespace files::collide
