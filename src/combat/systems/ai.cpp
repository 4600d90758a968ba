#include "combat/systems/ai.hpp"

namespace combat::systems::ai {

void SetAiTargetSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

void BlackKnightAiSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

void AiDirectionSystem::run(platform::ecs::SystemData<Reads, Writes>& data) {
    static_cast<void>(data);
}

}  // namespace combat::systems::ai
