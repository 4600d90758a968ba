/*
 * Pins the value behaviour of the combat Action and Intent types. It checks their debug forms, tag
 * numbering and one-byte enum sizes, and that equality and hashing look at both tag and payload.
 * It also checks that Actions work as unordered_map keys by whole value and that a copied Death
 * owns its text. `distinct_actions` gives the pairwise-different values that the equality, hash
 * and table tests share.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "combat/components/intent.hpp"
#include "combat/components/state.hpp"
#include "platform/debug_form.hpp"

namespace {

using combat::components::direction::XAxis;
using combat::components::direction::YAxis;
using combat::components::intent::Intent;
using combat::components::state::Action;
using combat::components::state::AttackType;
using combat::components::state::DefendType;
using combat::components::state::HitType;
using platform::debug::form;

TEST(ActionValueTest, DebugForms) {
    const std::vector<std::pair<Action, std::string>> cases{
        {Action::Idle{}, "Idle"},
        {Action::Move{XAxis::Left, YAxis::Centre}, "Move { x: Left, y: Centre }"},
        {Action::Move{XAxis::Centre, YAxis::Centre}, "Move { x: Centre, y: Centre }"},
        {Action::Move{XAxis::Right, YAxis::Down}, "Move { x: Right, y: Down }"},
        {Action::Move{XAxis::Centre, YAxis::Up}, "Move { x: Centre, y: Up }"},
        {Action::Attack{AttackType::BackSwing}, "Attack(BackSwing)"},
        {Action::Attack{AttackType::Chop}, "Attack(Chop)"},
        {Action::Attack{AttackType::Swing}, "Attack(Swing)"},
        {Action::Attack{AttackType::ThrowDagger}, "Attack(ThrowDagger)"},
        {Action::Attack{AttackType::Thrust}, "Attack(Thrust)"},
        {Action::Attack{AttackType::UpThrust}, "Attack(UpThrust)"},
        {Action::AttackRecovery{}, "AttackRecovery"},
        {Action::Defend{DefendType::Block}, "Defend(Block)"},
        {Action::Defend{DefendType::Dodge}, "Defend(Dodge)"},
        {Action::Hit{HitType::Chopped}, "Hit(Chopped)"},
        {Action::Hit{HitType::Sliced}, "Hit(Sliced)"},
        {Action::Death{"death"}, "Death(\"death\")"},
        {Action::Death{"decapitate"}, "Death(\"decapitate\")"},
        {Action::Death{"a\"b\\"}, "Death(\"a\\\"b\\\\\")"},
        {Action::Dead{}, "Dead"},
        {Action::Entrance{}, "Entrance"},
    };
    // EXPECT_EQ keeps going after a mismatch, so one run reports every wrong form.
    for (const auto& [action, expected] : cases) EXPECT_EQ(form(action), expected);
}

// A payload byte outside the declared values still gets a name instead of failing. These cases pin
// which name each type falls back to: XAxis shows Right for both 5 and -2.
TEST(ActionValueTest, PayloadBytesOutsideTheVariantsStillHaveAForm) {
    EXPECT_EQ(form(XAxis(static_cast<XAxis::Value>(5))), "Right");
    EXPECT_EQ(form(XAxis(static_cast<XAxis::Value>(-2))), "Right");
    EXPECT_EQ(form(YAxis(static_cast<YAxis::Value>(-2))), "Down");
    EXPECT_EQ(form(DefendType(static_cast<DefendType::Value>(7))), "Block");
    EXPECT_EQ(form(HitType(static_cast<HitType::Value>(2))), "Chopped");
}

// Tags number the variants in declaration order: Idle, Move, Attack, AttackRecovery, Defend, Hit,
// Death, Dead, Entrance, so Entrance is 8. The direction and attack enums are one byte wide, and
// XAxis::Left is -1.
TEST(ActionValueTest, TagsFollowTheVariantOrder) {
    EXPECT_EQ(Action().tag(), Action::Tag::Idle);
    EXPECT_EQ(Action(Action::Move{}).tag(), Action::Tag::Move);
    EXPECT_EQ(Action(Action::Hit{}).tag(), Action::Tag::Hit);
    EXPECT_EQ(static_cast<int>(Action(Action::Entrance{}).tag()), 8);
    EXPECT_EQ(static_cast<int>(XAxis::Left), -1);
    EXPECT_EQ(static_cast<int>(AttackType::UpThrust), 5);
    EXPECT_EQ(sizeof(XAxis), 1u);
    EXPECT_EQ(sizeof(AttackType), 1u);
}

// Values that differ in tag or payload only in one place each: same payload byte under
// different tags, swapped axes, texts that differ.
std::vector<Action> distinct_actions() {
    // The list holds 16 values. It includes an empty Death text and Moves that differ only in
    // which axis is off centre, so that comparing or hashing only the tag, or only one axis, would
    // make two entries equal.
    return {
        Action::Idle{},
        Action::Move{XAxis::Left, YAxis::Centre},
        Action::Move{XAxis::Centre, YAxis::Up},
        Action::Move{XAxis::Centre, YAxis::Centre},
        Action::Attack{AttackType::BackSwing},
        Action::Attack{AttackType::Chop},
        Action::AttackRecovery{},
        Action::Defend{DefendType::Block},
        Action::Defend{DefendType::Dodge},
        Action::Hit{HitType::Chopped},
        Action::Hit{HitType::Sliced},
        Action::Death{"death"},
        Action::Death{"decapitate"},
        Action::Death{""},
        Action::Dead{},
        Action::Entrance{},
    };
}

// Two separately built lists are compared, so equality is tested between different objects. Each
// pair must be equal, and hash alike, exactly when the indices match. The hash part holds for
// these 16 values, not for all values.
TEST(ActionValueTest, EqualByTagAndPayloadAndHashedAlike) {
    const auto actions = distinct_actions();
    const auto copies = distinct_actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        for (std::size_t j = 0; j < copies.size(); ++j) {
            // The trace names both forms, so a failing pair shows which values clashed.
            SCOPED_TRACE(form(actions[i]) + " vs " + form(copies[j]));
            EXPECT_EQ(actions[i] == copies[j], i == j);
            EXPECT_EQ(actions[i].hash() == copies[j].hash(), i == j);
        }
    }
}

// Every value must land in its own slot, which means 16 entries. The lookups then find keys by
// content.
TEST(ActionValueTest, KeysALookupTableByWholeValue) {
    std::unordered_map<Action, std::string> table;
    for (const Action& a : distinct_actions()) table.emplace(a, form(a));
    ASSERT_EQ(table.size(), distinct_actions().size());

    std::string text = "decap";
    // A Death text put together from two pieces must still find the "decapitate" key, so the
    // lookup compares and hashes the text, not where it is stored.
    text += "itate";  // a text built apart from the key's
    EXPECT_EQ(table.at(Action::Death{text}), "Death(\"decapitate\")");
    EXPECT_EQ(table.at(Action::Attack{AttackType::Chop}), "Attack(Chop)");
    // A Death text that is not in the table and an unseen Move axis pair both have to miss.
    EXPECT_FALSE(table.contains(Action::Death{"dying"}));
    EXPECT_FALSE(table.contains(Action::Move{XAxis::Right, YAxis::Centre}));
}

// Overwriting the original with another Death must leave the copy's text at "death". `get_if`
// gives null for any variant the value does not hold.
TEST(ActionValueTest, CopiesOwnTheirDeathText) {
    Action original = Action::Death{"death"};
    const Action copy = original;
    original = Action::Death{"decapitate"};
    ASSERT_NE(copy.get_if<Action::Death>(), nullptr);
    EXPECT_EQ(copy.get_if<Action::Death>()->animation, "death");
    EXPECT_EQ(copy.get_if<Action::Attack>(), nullptr);
    EXPECT_TRUE(original.is<Action::Death>());
}

// A default Intent is Idle, unlike State's default action, which is Entrance. Moves differ by
// their y axis, and Defend carries its type and has tag 3.
TEST(IntentTest, VariantsAndPayloads) {
    EXPECT_TRUE(Intent().is<Intent::Idle>());
    const Intent move = Intent::Move{XAxis::Centre, YAxis::Centre};
    EXPECT_EQ(move.tag(), Intent::Tag::Move);
    EXPECT_EQ(move, (Intent::Move{XAxis::Centre, YAxis::Centre}));
    EXPECT_NE(move, (Intent::Move{XAxis::Centre, YAxis::Down}));
    EXPECT_NE(Intent(Intent::Attack{AttackType::Chop}), Intent(Intent::Defend{DefendType::Dodge}));
    const Intent defend = Intent::Defend{DefendType::Dodge};
    ASSERT_NE(defend.get_if<Intent::Defend>(), nullptr);
    EXPECT_EQ(defend.get_if<Intent::Defend>()->type, DefendType::Dodge);
    EXPECT_EQ(static_cast<int>(defend.tag()), 3);
}

}  // namespace
