// Hit boxes, pixel-exact hits, damage and the reactions to a hit, in real logic steps.
//
// With the fixture, an attacker facing right at (100, 100) strikes with one point at
// (114, 82); facing left, at (86, 82). A victim's body covers x - 8 .. x + 8 and y - 32 .. y,
// its four leftmost image columns transparent (drawn rightmost when it faces left).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "combat/scenarios/fight_fixture.hpp"
#include "combat/systems/collision.hpp"

namespace {

using namespace combat::testing;
namespace cc = combat::components;
using cc::collision::Body;
using cc::collision::BodyPart;
using cc::collision::BoundingBox;
using cc::collision::Weapon;
using cc::collision::WeaponPart;
using cc::direction::XAxis;
using cc::direction::YAxis;
using cc::draw::Draw;
using cc::intent::Intent;
using cc::state::Action;
using cc::state::AttackType;
using cc::state::DefendType;
using cc::state::HitType;
using platform::ecs::Entity;

// A unit of a kind without animations keeps the sprite parts it is given.
Entity posed(StepWorld& w, int x, int y, std::int8_t dir, std::vector<files::SpriteImage> images) {
    // Kind "pose" has no entry in the sprite data, so the animation step keeps these parts instead
    // of choosing a frame.
    const Entity e = add_unit(w, {.x = x, .y = y, .direction = dir, .kind = "pose"});
    get<Draw>(w, e) = Draw{std::move(images), "", dir};
    return e;
}

TEST(HitBoxes, PlacedAsDrawnAndMirroredForALeftFacing) {
    StepWorld w;
    install_fixture(w);
    // A 32 by 8 sheet, larger than the body in width, to show how the bounds are chosen.
    w.resource<scenes::encounter::EncounterTextures>()["wide.cel"] =
        atlas_of({picture(32, 8, [](std::size_t, std::size_t) { return 1; })});
    const std::vector<files::SpriteImage> parts{
        {"wide.cel", 0, 10, -8, files::ImageType::Collidee},
        {"unit.cel", 0, -8, -32, files::ImageType::Collidee},
        {"unit.cel", 1, 8, -20, files::ImageType::Collider},
        {"gone.cel", 0, 0, 0, files::ImageType::Collidee},  // not loaded: skipped
        {"unit.cel", 0, 0, 0, files::ImageType::Collider},  // no points: skipped
    };
    // Same parts and same position with opposite facings, so only the mirroring differs.
    const Entity right = posed(w, 100, 100, 1, parts);
    const Entity left = posed(w, 100, 100, -1, parts);
    w.step();

    const Body& r = get<Body>(w, right);
    ASSERT_TRUE(r.parts);
    // Facing right, each part sits at position plus offset: wide at (100 + 10, 100 - 8) = (110,
    // 92) and the body at (92, 68). The last field is the facing.
    EXPECT_EQ(*r.parts, (std::vector<BodyPart>{{"wide.cel", {110, 92, 32, 8}, 0, 1},
                                               {"unit.cel", {92, 68, 16, 32}, 0, 1}}));
    // The corner of the parts and the size of the largest, not their enclosing box.
    EXPECT_EQ(r.bounds, (BoundingBox{92, 68, 32, 32}));
    const Body& l = get<Body>(w, left);
    ASSERT_TRUE(l.parts);
    // Facing left, a part's x becomes position minus offset minus width: wide at 100 - 10 - 32 =
    // 58, while the centred body stays at 100 + 8 - 16 = 92.
    EXPECT_EQ(*l.parts, (std::vector<BodyPart>{{"wide.cel", {58, 92, 32, 8}, 0, -1},
                                               {"unit.cel", {92, 68, 16, 32}, 0, -1}}));

    // The point is the blade's corner (108, 80) plus (6, 2). Facing left the blade spans 76 to 92
    // and the point mirrors to 92 - 6 = 86. Either way the 6 by 2 box runs from the blade's edge
    // nearest the unit out to the point.
    EXPECT_EQ(get<Weapon>(w, right).parts,
              (std::vector<WeaponPart>{{{{114, 82}}, {108, 80, 6, 2}}}));
    EXPECT_EQ(get<Weapon>(w, left).parts, (std::vector<WeaponPart>{{{{86, 82}}, {86, 80, 6, 2}}}));

    // A frame without body or weapon: unhittable and unarmed, but the body still blocks.
    get<Draw>(w, right).images = {};
    // The bounds keep their earlier value when no body part is drawn.
    w.step();
    EXPECT_FALSE(get<Body>(w, right).parts);
    EXPECT_EQ(get<Body>(w, right).bounds, (BoundingBox{92, 68, 32, 32}));
    EXPECT_FALSE(get<Weapon>(w, right).parts);
}

TEST(Hits, OnlyOnDrawnPixelsStrictlyInside) {
    struct Case {
        const char* name;
        int x, y;
        std::int8_t facing;
        bool hit;
    };
    // The attacker's point is (114, 82). A victim at 116 facing right spans 108 to 124, so the
    // point is its column 6, which is solid. At 120 the point is column 2, which is transparent.
    // Facing left the columns mirror, so screen column 2 shows image column 13, and screen column
    // 12 at 110 shows image column 3. At 122 the point lies on the left edge 114, and at 106 on
    // the right edge 114, and both miss.
    const Case cases[] = {
        {"solid column", 116, 100, 1, true},
        {"transparent column", 120, 100, 1, false},
        {"the same column mirrored is solid", 120, 100, -1, true},
        {"mirrored transparent column", 110, 100, -1, false},
        {"on the left edge", 122, 100, -1, false},
        {"last column inside", 107, 100, 1, true},
        {"on the right edge", 106, 100, 1, false},
        {"9 lower", 116, 109, 1, true},
        {"10 lower", 116, 110, 1, false},
        {"10 higher", 116, 90, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepWorld w;
        install_fixture(w);
        add_unit(w, {.action = Action::Attack{AttackType::Swing}});
        const Entity victim = add_unit(w, {.x = c.x, .y = c.y, .direction = c.facing});
        w.step();
        // A swing costs 2, so a hit leaves 18. The body would cover y 82 at 110 and at 90 as well,
        // so those misses show that the units must also be under 10 apart vertically.
        EXPECT_EQ(health(w, victim), c.hit ? 18 : 20);
        EXPECT_EQ(state(w, victim).action.is<Action::Hit>(), c.hit);
    }
}

TEST(Hits, AWeaponThatReachesTwoRecordsTheLaterOne) {
    StepWorld w;
    install_fixture(w);
    add_unit(w, {.action = Action::Attack{AttackType::Thrust}});
    // Both bodies hold the point (114, 82) on solid columns, 6 and 5. Yet only the one made later
    // loses the thrust's 3 points.
    const Entity first = add_unit(w, {.x = 116});
    const Entity second = add_unit(w, {.x = 117});
    w.step();
    EXPECT_EQ(health(w, first), 20);
    EXPECT_EQ(health(w, second), 17);
    // Collided records do not outlive the step that made them.
    EXPECT_TRUE(w.storage<cc::collision::Collided>().empty());
}

// A blade that "collide.hit" gives no striking points never strikes, whichever way it has
// none; the swings go on and the fight with them. The blade is image 1 of "unit.cel".
TEST(Hits, ABladeWithoutStrikingPointsNeverStrikes) {
    struct Case {
        const char* name;
        std::function<void(files::collide::CollisionBoxes&)> change;
        bool strikes;
    };
    // Each change takes away image 1's points in its own way: it drops the sheet's block, cuts the
    // block to image 0's entry, or empties image 1's entry.
    const Case cases[] = {
        {"the blade's points (control)", [](auto&) {}, true},
        {"no block for the sheet", [](auto& b) { b.sheets.erase("unit.cel"); }, false},
        {"a block that ends before the image", [](auto& b) { b.sheets["unit.cel"].resize(1); },
         false},
        {"an absent entry", [](auto& b) { b.sheets["unit.cel"][1].reset(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepWorld w;
        install_fixture(w);
        c.change(w.resource<files::collide::CollisionBoxes>());
        // With no Controller, the attack intent keeps asking for swings on every step.
        const Entity attacker = add_unit(w, {.intent = Intent::Attack{AttackType::Swing}});
        const Entity victim = add_unit(w, {.x = 116, .direction = -1});
        int swings = 0, armed = 0, recovering = 0, struck = 0;
        for (int step = 0; step < 12; ++step) {
            w.step();
            // A step that shows swing frame 0 is the start of a new swing.
            swings += get<Draw>(w, attacker).animation == "swing" && shown_frame(w, attacker) == 0;
            armed += get<Weapon>(w, attacker).parts.has_value();
            recovering += state(w, attacker).action.is<Action::AttackRecovery>();
            struck += state(w, victim).action.is<Action::Hit>();
        }
        EXPECT_GT(swings, 0);
        if (c.strikes) {
            EXPECT_GT(armed, 0);
            EXPECT_GT(recovering, 0);
            // In the control case the blade lands on the victim at 116, and the attacker passes
            // through AttackRecovery.
            EXPECT_GT(struck, 0);
            EXPECT_LT(health(w, victim), 20);
        } else {
            // Every swing plays its three frames and the next begins at once.
            EXPECT_EQ(swings, 4);
            EXPECT_EQ(armed, 0);
            EXPECT_EQ(recovering, 0);
            EXPECT_EQ(struck, 0);
            EXPECT_EQ(health(w, victim), 20);
        }
    }
}

// Every attack against every defence, with the defender facing the attacker or turning its
// back to it, from both sides.
TEST(Damage, DefencesAgainstEveryAttack) {
    struct Case {
        AttackType attack;
        DefendType defence;
        bool facing_attacker;
        int damage;  // 0: stopped
        bool attacker_recovers;
    };
    using A = AttackType;
    using D = DefendType;
    // A block stops the swing and back swing only from the front. A dodge stops the other four
    // attacks from either side, and then the attacker stays in its attack. A chop costs 8 though
    // its table value is 4, and an up thrust that lands still brings no recovery.
    const Case cases[] = {
        {A::Swing, D::Block, true, 0, true},        {A::Swing, D::Block, false, 2, true},
        {A::Swing, D::Dodge, true, 2, true},        {A::Swing, D::Dodge, false, 2, true},
        {A::BackSwing, D::Block, true, 0, true},    {A::BackSwing, D::Block, false, 1, true},
        {A::BackSwing, D::Dodge, true, 1, true},    {A::BackSwing, D::Dodge, false, 1, true},
        {A::Thrust, D::Dodge, true, 0, false},      {A::Thrust, D::Dodge, false, 0, false},
        {A::Thrust, D::Block, true, 3, true},       {A::Thrust, D::Block, false, 3, true},
        {A::Chop, D::Dodge, true, 0, false},        {A::Chop, D::Dodge, false, 0, false},
        {A::Chop, D::Block, true, 8, true},         {A::Chop, D::Block, false, 8, true},
        {A::UpThrust, D::Dodge, true, 0, false},    {A::UpThrust, D::Dodge, false, 0, false},
        {A::UpThrust, D::Block, true, 6, false},    {A::UpThrust, D::Block, false, 6, false},
        {A::ThrowDagger, D::Dodge, true, 0, false}, {A::ThrowDagger, D::Dodge, false, 0, false},
        {A::ThrowDagger, D::Block, true, 5, true},  {A::ThrowDagger, D::Block, false, 5, true},
    };
    for (const Case& c : cases) {
        for (const std::int8_t side : {1, -1}) {
            const Action attack = Action::Attack{c.attack};
            SCOPED_TRACE(attack.debug_form() + " against " +
                         Action(Action::Defend{c.defence}).debug_form() +
                         (c.facing_attacker ? " facing it" : " from behind") +
                         (side == 1 ? ", attacker facing right" : ", attacker facing left"));
            StepWorld w;
            install_fixture(w);
            // For side -1 the units swap places, so the attacker at 116 strikes at 116 - 14 = 102,
            // inside the victim's body at 92 to 108.
            const Entity attacker =
                add_unit(w, {.x = side == 1 ? 100 : 116, .direction = side, .action = attack});
            // Facing the attacker means facing the opposite way to it.
            const std::int8_t facing = c.facing_attacker ? static_cast<std::int8_t>(-side) : side;
            const Entity victim = add_unit(w, {.x = side == 1 ? 116 : 100,
                                               .direction = facing,
                                               .action = Action::Defend{c.defence}});
            w.step();
            EXPECT_EQ(health(w, victim), 20 - c.damage);
            // A defence lasts its one step; a hit reaction replaces it.
            EXPECT_EQ(state(w, victim).action, c.damage != 0 ? Action(Action::Hit{HitType::Sliced})
                                                             : Action(Action::Idle{}));
            // When the attacker does not recover, its attack action is still running after the
            // step.
            EXPECT_EQ(state(w, attacker).action,
                      c.attacker_recovers ? Action(Action::AttackRecovery{}) : attack);
        }
    }
}

TEST(Damage, AnUndefendedHitAndTheBlocksTable) {
    // Six entries, one for each attack type the defence cases use.
    EXPECT_EQ(combat::systems::collision::BLOCKS_ATTACK().size(), 6u);
    StepWorld w;
    install_fixture(w);
    add_unit(w, {.action = Action::Attack{AttackType::Chop}});
    const Entity victim = add_unit(w, {.x = 116});
    w.step();
    // An undefended chop also costs 8: 20 - 8 = 12.
    EXPECT_EQ(health(w, victim), 12);
    EXPECT_EQ(state(w, victim).action, Action(Action::Hit{HitType::Sliced}));
}

TEST(Damage, ADyingKnightHitAgainLosesItsHead) {
    struct Case {
        Action before;
        Action after;
    };
    const Case cases[] = {
        {Action::Death{"death"}, Action::Death{"decapitate"}},
        {Action::Death{"decapitate"}, Action::Death{"decapitate"}},
        {Action::Dead{}, Action::Dead{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.debug_form());
        StepWorld w;
        install_fixture(w);
        add_unit(w, {.action = Action::Attack{AttackType::Swing}});
        const Entity victim = add_unit(w, {.x = 116, .action = c.before, .health = 1});
        w.step();
        // With 1 point left, a 2-point swing leaves -1. A victim in Death "death" switches to
        // "decapitate", and the others keep their action.
        EXPECT_EQ(health(w, victim), -1);
        EXPECT_EQ(state(w, victim).action, c.after);
    }
}

TEST(Damage, TwoKnightsHittingEachOtherAreBothHit) {
    StepWorld w;
    install_fixture(w);
    const Entity a = add_unit(w, {.action = Action::Attack{AttackType::Swing}});
    const Entity b =
        add_unit(w, {.x = 116, .direction = -1, .action = Action::Attack{AttackType::Thrust}});
    w.step();
    // a's swing costs b 2 and b's thrust costs a 3. Both land in the same step, and neither
    // cancels the other.
    EXPECT_EQ(health(w, a), 17);
    EXPECT_EQ(health(w, b), 18);
    EXPECT_EQ(state(w, a).action, Action(Action::Hit{HitType::Sliced}));
    EXPECT_EQ(state(w, b).action, Action(Action::Hit{HitType::Sliced}));
}

// Hits of one step add up, and never past the lowest hit points: two of the largest swings
// from both sides would wrap 100 points round to 102.
TEST(Damage, HitsThatAddUpPastTheLowestPointsStopThereAndKill) {
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::uint32_t swing;
        int attackers;
        std::int32_t left;
    };
    const Case cases[] = {
        {2147483647, 1, -2147483547},  // one hit: as far as the points go
        {2147483647, 2, kLowest},      // 100 - 4294967294 would wrap to 102
        {1073741874, 2, kLowest},      // exactly the lowest points
        {1073741875, 2, kLowest},      // 2 below them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.attackers) + " x " + std::to_string(c.swing));
        StepWorld w;
        install_fixture(w);
        w.resource<combat::damage::DamageTables>().tables["knight"]["swing"] = c.swing;
        const Action swing = Action::Attack{AttackType::Swing};
        add_unit(w, {.action = swing});
        // The second attacker at 132 faces left and strikes at 132 - 14 = 118, inside the victim's
        // body at 108 to 124.
        if (c.attackers == 2) add_unit(w, {.x = 132, .direction = -1, .action = swing});
        const Entity victim = add_unit(w, {.x = 116, .health = 100});
        w.step();
        // Two hits of 1073741874 total 2147483748, and 100 minus that is exactly the lowest int32.
        // One point more on each hit goes 2 below it and stops at the lowest.
        EXPECT_EQ(health(w, victim), c.left);
        w.step();
        // The Death action is checked one step after the hit.
        EXPECT_EQ(state(w, victim).action, Action(Action::Death{"death"}));
    }
}

TEST(DamageDeathTest, DataThatSlipsThroughStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [](Action action, bool with_damage) {
        StepWorld w;
        install_fixture(w);
        // Empty damage tables leave no entry for the knight.
        if (!with_damage) w.resource<combat::damage::DamageTables>() = {};
        // A blade in the idle frame: a hit from an action that is no attack.
        w.resource<animation::SpriteData>()["knight"]["idle"].frames[0].images.push_back(
            blade_part());
        add_unit(w, {.action = action});
        add_unit(w, {.x = 116});
        w.step();
    };
    // The idle unit's blade reaches the victim at 116, but Idle has no BLOCKS_ATTACK entry.
    EXPECT_EXIT(run(Action::Idle{}, true), testing::ExitedWithCode(101),
                "attack Idle not in BLOCKS_ATTACK lookup");
    EXPECT_EXIT(run(Action::Attack{AttackType::Swing}, false), testing::ExitedWithCode(101),
                "missing value from damage tables knight");
}

}  // namespace
