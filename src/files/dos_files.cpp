/*
 * Reads the records of the resource index field by field. r.record matches each field against
 * kShape and calls the lambda with that field's index in the shape, and the lambda picks the
 * member to fill. The terrain and objects maps are read by their own static helpers.
 */
#include "files/dos_files.hpp"

#include "files/metadata_loader.hpp"

namespace ron = platform::ron;

namespace files {

bool Terrain::deserialize(ron::Reader& r, Terrain& out) {
    return r.record(kShape, [&](std::size_t field) {
        // Index 0 is file; any other index the shape lets through is the second field.
        return field == 0 ? r.read(out.file) : r.read(out.terrain);
    });
}

bool TextureAtlasFile::deserialize(ron::Reader& r, TextureAtlasFile& out) {
    return r.record(kShape, [&](std::size_t field) {
        return field == 0 ? r.read(out.file) : r.read(out.texture_size);
    });
}

bool Files::deserialize_terrain(ron::Reader& r, Files& out) { return r.read(out.terrain); }
bool Files::deserialize_objects(ron::Reader& r, Files& out) { return r.read(out.objects); }

bool Files::deserialize(ron::Reader& r, Files& out) {
    return r.record(kShape, [&](std::size_t field) {
        switch (field) {
            case 0:
                return r.read(out.scenes);
            case 1:
                return deserialize_terrain(r, out);
            case 2:
                return deserialize_objects(r, out);
            // Index 3, collide, the last name in kShape, lands here.
            default:
                return r.read(out.collide);
        }
    });
}

tl::expected<Files, ron::Error> Files::parse(std::istream& in) {
    return ron::parse_stream<Files>(in);
}
tl::expected<Files, ron::Error> Files::parse_str(std::string_view text) {
    return ron::parse_text<Files>(text);
}

tl::expected<platform::store::Loaded<Files>, MetadataLoadError> Files::load(
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the store's loader signature
    platform::store::ResourceKey key, platform::store::Store&, platform::framework::Context& ctx) {
    // Reads whichever file the key names through load_metadata, without using the store.
    return load_metadata<Files>(key, ctx);
}

}  // namespace files
