/*
 * Gives each Action payload its debug text and computes Action's hash with the SipHash hasher. The
 * tag byte goes in first and the payload bytes follow, so equal actions feed identical bytes.
 */
#include "combat/components/state.hpp"

#include "platform/debug_form.hpp"
#include "platform/siphash.hpp"

namespace combat::components::state {

namespace debug = platform::debug;

std::string Action::Move::debug_form() const {
    return debug::Struct("Move").field("x", x).field("y", y).str();
}
std::string Action::Attack::debug_form() const { return debug::tuple("Attack", type); }
std::string Action::Defend::debug_form() const { return debug::tuple("Defend", type); }
std::string Action::Hit::debug_form() const { return debug::tuple("Hit", type); }
std::string Action::Death::debug_form() const { return debug::tuple("Death", animation); }

std::uint64_t Action::hash() const {
    platform::siphash::Hasher h;
    // The tag comes first so that payload-less variants still differ: Idle and Dead each hash a
    // single, distinct tag byte.
    h.write_u8(static_cast<std::uint8_t>(tag()));
    if (const auto* m = get_if<Move>()) {
        // The cast keeps only the low eight bits of each axis value.
        h.write_u8(static_cast<std::uint8_t>(m->x.value));
        h.write_u8(static_cast<std::uint8_t>(m->y.value));
    } else if (const auto* a = get_if<Attack>()) {
        h.write_u8(a->type.value);
    } else if (const auto* d = get_if<Defend>()) {
        h.write_u8(d->type.value);
    } else if (const auto* hit = get_if<Hit>()) {
        h.write_u8(hit->type.value);
    } else if (const auto* death = get_if<Death>()) {
        // Length first, so that the text's end is part of what is hashed.
        h.write_u64_le(death->animation.size());
        h.write(death->animation);
    }
    return h.finish();
}

}  // namespace combat::components::state
