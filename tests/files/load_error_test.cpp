/*
 * Checks the loader error types: for each variant, its position in the variant list, its user
 * message and its debug form, and how the errors nest. A nested error's message is the innermost
 * message, while its debug form names every layer. The check template applies one table of
 * expected values to any error type that has index, message and debug_form. The collide load error
 * is built over a small local error type, so its wrapping is tested without the real reader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/collide_load_error.hpp"
#include "files/error.hpp"
#include "platform/any_error.hpp"

using namespace files;
using platform::IoError;
using platform::framework::FrameworkError;
using platform::store::ResourceKey;
using platform::store::StoreError;

namespace {

// Index is the variant's position in its error type, so these tables also fix the variant order.
struct Expected {
    std::size_t index;
    std::string message;
    std::string debug_form;
};

template <class E>
void check(const std::vector<std::pair<E, Expected>>& cases) {
    for (const auto& [error, expected] : cases) {
        SCOPED_TRACE(expected.debug_form);
        EXPECT_EQ(error.index(), expected.index) << expected.debug_form;
        EXPECT_EQ(error.message(), expected.message);
        EXPECT_EQ(error.debug_form(), expected.debug_form);
    }
}

// A metadata get error from a loader's framework lookup, reused as the inner error of several
// wrappers.
MetadataGetError menu_not_found() {
    return MetadataGetError::loader(
        MetadataLoadError::Framework{FrameworkError::not_found("/menu.ron")});
}

// A metadata get error from the store itself, not from a loader.
MetadataGetError store_refused() {
    return MetadataGetError(StoreError::already_registered(ResourceKey("/dos_files.ron")));
}

// Stands in for the collide.hit reader's error.
struct FakeCollideError {
    std::string message() const { return "no file name"; }
    std::string debug_form() const { return "NoFileName"; }
    friend bool operator==(const FakeCollideError&, const FakeCollideError&) = default;
};

}  // namespace

TEST(LoadErrors, TextureSizeTooSmall) {
    const TextureSizeTooSmall error{256};
    EXPECT_EQ(error.message(), "Increase texture size 256 to the next power of 2");
    EXPECT_EQ(error.debug_form(), "TextureSizeTooSmall { texture_size: 256 }");
}

// The message keeps the text raw, while the debug form escapes the quote, the backslash and the
// line feed.
TEST(LoadErrors, LoadErrorVariantsInOrder) {
    check<LoadError>({
        {LoadError::ColourSwapFailed{
             "Tried swapping the 300th colour when the palette only has 16 colours"},
         {0, "Tried swapping the 300th colour when the palette only has 16 colours",
          "ColourSwapFailed(\"Tried swapping the 300th colour when the palette only has 16 "
          "colours\")"}},
        {LoadError::ColourSwapFailed{"a\"b\\c\nd"},
         {0, "a\"b\\c\nd", R"(ColourSwapFailed("a\"b\\c\nd"))"}},
        {LoadError::Io{IoError::unexpected_eof()},
         {1, "failed to fill whole buffer",
          R"(Io(Error { kind: UnexpectedEof, message: "failed to fill whole buffer" }))"}},
        {LoadError::TextureSizeTooSmall{{256}},
         {2, "Increase texture size 256 to the next power of 2",
          "TextureSizeTooSmall(TextureSizeTooSmall { texture_size: 256 })"}},
        {LoadError::ScreenRon{menu_not_found()},
         {3, "Resource not found: /menu.ron",
          R"(ScreenRon(Loader(Framework(ResourceNotFound("/menu.ron")))))"}},
        {LoadError::FilesRon{store_refused()},
         {4, R"(resource already registered: Logical("/dos_files.ron"))",
          R"(FilesRon(Store(AlreadyRegistered(Logical("/dos_files.ron")))))"}},
        {LoadError::Framework{FrameworkError::filesystem("read failed")},
         {5, "Filesystem error: read failed", R"(Framework(FilesystemError("read failed")))"}},
        {LoadError::PathLoadNotImplemented{},
         {6, "Path not implemented", "PathLoadNotImplemented"}},
        {LoadError::NotInDosFiles{}, {7, "File not found in dos_files.ron", "NotInDosFiles"}},
    });
}

// YAML and RON errors put "line:column: " before their message.
TEST(LoadErrors, MetadataLoadErrorVariantsInOrder) {
    check<MetadataLoadError>({
        {MetadataLoadError::Framework{FrameworkError::not_found("/menu.ron")},
         {0, "Resource not found: /menu.ron", R"(Framework(ResourceNotFound("/menu.ron")))"}},
        {MetadataLoadError::Decode{platform::yaml::Error("did not find expected key", 2, 3)},
         {1, "2:3: did not find expected key",
          R"(Decode(Error { message: "did not find expected key", line: 2, column: 3 }))"}},
        {MetadataLoadError::RonDeserialize{
             platform::ron::Error("missing field `cursor` in `Screen`", 9, 1)},
         {2, "9:1: missing field `cursor` in `Screen`",
          R"(RonDeserialize(Error { message: "missing field `cursor` in `Screen`", line: 9, column: 1 }))"}},
        {MetadataLoadError::PathLoadNotImplemented{},
         {3, "Path not implemented", "PathLoadNotImplemented"}},
    });
}

TEST(LoadErrors, YamlLoadErrorVariantsInOrder) {
    check<YamlLoadError>({
        {YamlLoadError::Io{IoError::corrupt("corrupt cel file")},
         {0, "corrupt cel file",
          R"(Io(Error { kind: InvalidData, message: "corrupt cel file" }))"}},
        {YamlLoadError::Framework{FrameworkError::not_found("/gravelorn/x.cel")},
         {1, "Resource not found: /gravelorn/x.cel",
          R"(Framework(ResourceNotFound("/gravelorn/x.cel")))"}},
        {YamlLoadError::Decode{platform::yaml::Error("bad word")},
         {2, "bad word", R"(Decode(Error { message: "bad word", line: 0, column: 0 }))"}},
        {YamlLoadError::Store{menu_not_found()},
         {3, "Resource not found: /menu.ron",
          R"(Store(Loader(Framework(ResourceNotFound("/menu.ron")))))"}},
        {YamlLoadError::PathLoadNotImplemented{},
         {4, "Path not implemented", "PathLoadNotImplemented"}},
        {YamlLoadError::TextureSizeTooSmall{{32}},
         {5, "Increase texture size 32 to the next power of 2",
          "TextureSizeTooSmall(TextureSizeTooSmall { texture_size: 32 })"}},
    });
}

TEST(LoadErrors, CollideLoadErrorVariantsInOrder) {
    using CollideLoadError = BasicCollideLoadError<FakeCollideError>;
    // The outer Store variant wraps a get error whose own variant is also named Store, hence
    // "Store(Store(...))".
    check<CollideLoadError>({
        {CollideLoadError::CollideHit{FakeCollideError{}},
         {0, "no file name", "CollideHit(NoFileName)"}},
        {CollideLoadError::Framework{FrameworkError::not_found("/gravelorn/collide.hit")},
         {1, "Resource not found: /gravelorn/collide.hit",
          R"(Framework(ResourceNotFound("/gravelorn/collide.hit")))"}},
        {CollideLoadError::PathLoadNotImplemented{},
         {2, "Path not implemented", "PathLoadNotImplemented"}},
        {CollideLoadError::Store{store_refused()},
         {3, R"(resource already registered: Logical("/dos_files.ron"))",
          R"(Store(Store(AlreadyRegistered(Logical("/dos_files.ron")))))"}},
    });
}

// is checks the variant, get_if gives access to its payload (nullptr when the variant differs),
// and equality compares both variant and payload.
TEST(LoadErrors, VariantsCanBeTested) {
    const LoadError error = LoadError::FilesRon{menu_not_found()};
    EXPECT_TRUE(error.is<LoadError::FilesRon>());
    EXPECT_FALSE(error.is<LoadError::ScreenRon>());
    ASSERT_NE(error.get_if<LoadError::FilesRon>(), nullptr);
    EXPECT_TRUE(error.get_if<LoadError::FilesRon>()->error.is_loader());
    EXPECT_EQ(error, LoadError(LoadError::FilesRon{menu_not_found()}));
}

// AnyError keeps the message and debug form of what it holds. get_if recovers the held type and
// returns nullptr when asked for any other type.
TEST(LoadErrors, CarriedAsAGeneralErrorObject) {
    const platform::AnyError any = LoadError(LoadError::ScreenRon{menu_not_found()});
    EXPECT_EQ(any.message(), "Resource not found: /menu.ron");
    EXPECT_EQ(any.debug_form(), R"(ScreenRon(Loader(Framework(ResourceNotFound("/menu.ron")))))");
    ASSERT_NE(any.get_if<LoadError>(), nullptr);
    EXPECT_TRUE(any.get_if<LoadError>()->is<LoadError::ScreenRon>());
    EXPECT_EQ(any.get_if<FrameworkError>(), nullptr);

    const platform::AnyError framework = FrameworkError::render("no canvas");
    EXPECT_EQ(framework.debug_form(), R"(RenderError("no canvas"))");
}
