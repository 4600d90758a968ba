/*
 * Destroys every entity whose x lies outside -100 to 420, such as a dagger that has flown off the
 * screen.
 */
#include "combat/systems/out_of_bounds.hpp"

#include <cstdint>

#include "platform/ecs/join.hpp"
#include "platform/fatal.hpp"

namespace combat::systems::out_of_bounds {

using components::movement::Position;

void OutOfBoundsSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    auto& entities = data.entities();
    for (auto [entity, position] : platform::ecs::join(entities, data.read<Position>())) {
        // x must lie in -100 ..= 420; y is not tested.
        if (static_cast<std::uint32_t>(position.x) + 100u <= 520u) continue;
        if (auto deleted = entities.destroy(entity); !deleted) {
            platform::fatal("failed to delete out of bound entity", deleted.error());
        }
    }
}

}  // namespace combat::systems::out_of_bounds
