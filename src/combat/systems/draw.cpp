/*
 * Numbers the entities that have both Position and RenderOrder from 0 upwards by ascending y, so
 * units lower on the screen get higher numbers, with equal heights kept in entity index order.
 */
#include "combat/systems/draw.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ecs/join.hpp"

namespace combat::systems::draw {

using ::components::draw::RenderOrder;
using components::movement::Position;

void SortRenderByYPositionSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    auto& orders = data.write<RenderOrder>();
    const auto& positions = data.read<Position>();
    // (y, index) in index order; a stable sort by y keeps equal heights in index order.
    std::vector<std::pair<std::int32_t, std::uint32_t>> ranks;
    ranks.reserve(orders.size());
    for (auto [entity, position, order] : platform::ecs::join(data.entities(), positions, orders)) {
        static_cast<void>(order);
        ranks.emplace_back(position.y, entity.index);
    }
    std::stable_sort(ranks.begin(), ranks.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t rank = 0; rank < ranks.size(); ++rank) {
        // For example, entries (50, 0), (20, 1) and (50, 3) sort to (20, 1), (50, 0), (50, 3),
        // giving index 1 rank 0, index 0 rank 1 and index 3 rank 2.
        orders.at_index(ranks[rank].second).value = rank;
    }
}

}  // namespace combat::systems::draw
