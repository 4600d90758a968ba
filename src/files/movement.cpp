/*
 * Decodes the two movement record types field by field and loads "/movement.ron" as text through
 * the shared metadata loader; the store argument is not used.
 */
#include "files/movement.hpp"

#include "files/metadata_loader.hpp"

namespace ron = platform::ron;

namespace files {

bool Vector::deserialize(ron::Reader& r, Vector& out) {
    // The reader passes each field's index in kShape: 0 fills i, any other index fills j.
    return r.record(kShape,
                    [&](std::size_t field) { return field == 0 ? r.read(out.i) : r.read(out.j); });
}

bool StepDistance::deserialize(ron::Reader& r, StepDistance& out) {
    return r.record(kShape, [&](std::size_t field) {
        return field == 0 ? r.read(out.x_axis) : r.read(out.y_axis);
    });
}

tl::expected<platform::store::Loaded<MovementMap>, MetadataLoadError> MovementMap::load(
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the store's loader signature
    platform::store::ResourceKey key, platform::store::Store&, platform::framework::Context& ctx) {
    return load_metadata<MovementMap>(key, ctx);
}

}  // namespace files
