/*
 * Reads the file that a logical key names as text, refusing path keys before anything is opened.
 */
#include "files/metadata_loader.hpp"

namespace files {

tl::expected<std::string, MetadataText> read_metadata_text(const platform::store::ResourceKey& key,
                                                           platform::framework::Context& ctx) {
    if (key.is_path()) return tl::unexpected(MetadataText{MetadataText::Failure::Path});
    const auto& fs = ctx.filesystem();
    auto bytes = fs.read(key.text());
    if (!bytes) {
        // Asked only after a failed read: an existing file means Unreadable, else Framework; both
        // keep the read's error.
        const bool found = fs.exists(key.text());
        return tl::unexpected(MetadataText{
            found ? MetadataText::Failure::Unreadable : MetadataText::Failure::Framework,
            std::move(bytes.error())});
    }
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace files
