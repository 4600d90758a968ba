#pragma once
// The errors of the resource loaders, variants in their declared order:
//
//   MetadataLoadError  the metadata loaders (".ron" records, "/files.yaml")
//   LoadError          the DOS-file loaders, colour swaps, the menu and encounter constructors
//   YamlLoadError      "/palettes.yaml" and the atlas loader through "/files.yaml"
//   BasicCollideLoadError<CollideError>  the collision-point loader; see collide_load_error.hpp
//
// Build a variant from its struct, test it with is<>() / get_if<>() or its index():
//   LoadError e = LoadError::NotInDosFiles{};
//   e.message()     == "File not found in dos_files.ron"
//   e.debug_form()  == "NotInDosFiles"

#include <cstdint>
#include <string>

#include "files/error_fwd.hpp"
#include "objects_error.hpp"
#include "platform/framework/error.hpp"
#include "platform/io_error.hpp"
#include "platform/ron/error.hpp"
#include "platform/store/store.hpp"
#include "platform/tagged.hpp"
#include "platform/yaml/error.hpp"

namespace files {

// The atlas builder's error: the side of the square that was too small.
using TextureSizeTooSmall = objects::TextureSizeTooSmall;

namespace detail {

struct MetadataLoadErrorVariants {
    using Framework = platform::tagged::Wrapped<"Framework", platform::framework::FrameworkError>;
    using Decode = platform::tagged::Wrapped<"Decode", platform::yaml::Error>;
    using RonDeserialize = platform::tagged::Wrapped<"RonDeserialize", platform::ron::Error>;
    using PathLoadNotImplemented =
        platform::tagged::Unit<"PathLoadNotImplemented", "Path not implemented">;
};
}  // namespace detail

class MetadataLoadError
    : public detail::MetadataLoadErrorVariants,
      public platform::Tagged<std::size_t, detail::MetadataLoadErrorVariants::Framework,
                              detail::MetadataLoadErrorVariants::Decode,
                              detail::MetadataLoadErrorVariants::RonDeserialize,
                              detail::MetadataLoadErrorVariants::PathLoadNotImplemented> {
public:
    using Tagged::Tagged;
};

// The error of a store request for a metadata record (`Files`, `Screen`, `YamlDocument` ...).
using MetadataGetError = platform::store::StoreGetError<MetadataLoadError>;

namespace detail {
// A variant holding a TextureSizeTooSmall: the record's message, Name(record).
struct TextureSizeTooSmallVariant {
    files::TextureSizeTooSmall error;
    std::string message() const { return error.message(); }
    std::string debug_form() const {
        return platform::debug::wrap("TextureSizeTooSmall", error.debug_form());
    }
    friend bool operator==(const TextureSizeTooSmallVariant&,
                           const TextureSizeTooSmallVariant&) = default;
};

// ColourSwapFailed("text"): the text is the message.
struct ColourSwapFailedVariant {
    std::string text;
    std::string message() const { return text; }
    std::string debug_form() const { return platform::debug::tuple("ColourSwapFailed", text); }
    friend bool operator==(const ColourSwapFailedVariant&,
                           const ColourSwapFailedVariant&) = default;
};

struct LoadErrorVariants {
    using ColourSwapFailed = ColourSwapFailedVariant;
    using Io = platform::tagged::Wrapped<"Io", platform::IoError>;
    using TextureSizeTooSmall = TextureSizeTooSmallVariant;
    using ScreenRon = platform::tagged::Wrapped<"ScreenRon", MetadataGetError>;
    using FilesRon = platform::tagged::Wrapped<"FilesRon", MetadataGetError>;
    using Framework = platform::tagged::Wrapped<"Framework", platform::framework::FrameworkError>;
    using PathLoadNotImplemented =
        platform::tagged::Unit<"PathLoadNotImplemented", "Path not implemented">;
    using NotInDosFiles =
        platform::tagged::Unit<"NotInDosFiles", "File not found in dos_files.ron">;
};

struct YamlLoadErrorVariants {
    using Io = platform::tagged::Wrapped<"Io", platform::IoError>;
    using Framework = platform::tagged::Wrapped<"Framework", platform::framework::FrameworkError>;
    using Decode = platform::tagged::Wrapped<"Decode", platform::yaml::Error>;
    using Store = platform::tagged::Wrapped<"Store", MetadataGetError>;
    using PathLoadNotImplemented =
        platform::tagged::Unit<"PathLoadNotImplemented", "Path not implemented">;
    using TextureSizeTooSmall = TextureSizeTooSmallVariant;
};
}  // namespace detail

class LoadError
    : public detail::LoadErrorVariants,
      public platform::Tagged<
          std::size_t, detail::LoadErrorVariants::ColourSwapFailed, detail::LoadErrorVariants::Io,
          detail::LoadErrorVariants::TextureSizeTooSmall, detail::LoadErrorVariants::ScreenRon,
          detail::LoadErrorVariants::FilesRon, detail::LoadErrorVariants::Framework,
          detail::LoadErrorVariants::PathLoadNotImplemented,
          detail::LoadErrorVariants::NotInDosFiles> {
public:
    using Tagged::Tagged;
};

class YamlLoadError
    : public detail::YamlLoadErrorVariants,
      public platform::Tagged<
          std::size_t, detail::YamlLoadErrorVariants::Io, detail::YamlLoadErrorVariants::Framework,
          detail::YamlLoadErrorVariants::Decode, detail::YamlLoadErrorVariants::Store,
          detail::YamlLoadErrorVariants::PathLoadNotImplemented,
          detail::YamlLoadErrorVariants::TextureSizeTooSmall> {
public:
    using Tagged::Tagged;
};

}  // namespace files
