// The knights' blades and the thrown dagger reach a knight that stands as close as body
// blocking lets it, and strike solid pixels of its body: the fights of the sample data can
// be won. Placement follows the hit rules: a unit facing left has its offsets negated and
// its images mirrored, and a point hits when it lies strictly inside a body part's
// rectangle on a non-transparent pixel.

#include <gtest/gtest.h>

#include <optional>

#include "files/animation.hpp"
#include "files/collide.hpp"
#include "sample_data/sample_folder.hpp"

namespace {

using namespace sample_folder;

struct Box {
    int x, y, w, h;
};

class Strikes : public SampleFolder {
protected:
    void SetUp() override {
        SampleFolder::SetUp();
        knight_ = get<files::AnimationMap>("/knight.ron");
        dagger_ = get<files::AnimationMap>("/dagger.ron");
        collide_ = get<files::collide::CollisionBoxes>("collide");
        ASSERT_TRUE(knight_ && dagger_ && collide_);
    }

    // The body part rectangle of a frame's Collidee image, for a unit at (x, y) facing dir.
    Box body(const files::Frame& f, int x, int y, int dir, const files::SpriteImage** part) {
        for (const files::SpriteImage& img : f.images) {
            if (img.image_type != files::ImageType::Collidee) continue;
            const objects::Rect r = atlas(img.sheet)->rects.at(img.image);
            *part = &img;
            return {x + dir * img.x - (dir < 0 ? r.w : 0), y + img.y, r.w, r.h};
        }
        ADD_FAILURE() << "no body part";
        return {};
    }

    // Does a point of a frame's weapon, for an attacker at (ax, y) facing adir, hit the victim
    // standing at (vx, y) facing vdir in frame `victim`?
    bool strikes(const files::Frame& weapon, int ax, int adir, const files::Frame& victim, int vx,
                 int vdir, int y) {
        const files::SpriteImage* part = nullptr;
        const Box p = body(victim, vx, y, vdir, &part);
        const auto sheet = atlas(part->sheet);
        const objects::Rect r = sheet->rects.at(part->image);
        for (const files::SpriteImage& img : weapon.images) {
            if (img.image_type != files::ImageType::Collider) continue;
            const auto& entry = collide_->sheets.at(img.sheet).at(img.image);
            if (!entry) continue;
            for (const auto& [px0, py0] : entry->points) {
                const int px = ax + adir * img.x + adir * static_cast<int>(px0);
                const int py = y + img.y + static_cast<int>(py0);
                if (!(p.x < px && px < p.x + p.w && p.y < py && py < p.y + p.h)) continue;
                // The image as drawn: mirrored for a victim facing left.
                const int col = vdir < 0 ? p.w - 1 - (px - p.x) : px - p.x;
                const std::size_t at = static_cast<std::size_t>(r.y + py - p.y) * sheet->width +
                                       static_cast<std::size_t>(r.x + col);
                if (sheet->pixels.at(at) != 0) return true;
            }
        }
        return false;
    }

    std::shared_ptr<const files::AnimationMap> knight_, dagger_;
    std::shared_ptr<const files::collide::CollisionBoxes> collide_;
};

TEST_F(Strikes, EveryBladeAttackReachesAKnightAtBlockingDistance) {
    const files::Frame& idle = knight_->at("idle").frames.at(0);
    const files::SpriteImage* part = nullptr;
    const Box attacker = body(idle, 100, 100, 1, &part);
    // The back swing strikes behind the attacker, every other attack in front of it.
    for (const char* name : {"swing", "thrust", "chop", "up_thrust", "back_swing"}) {
        SCOPED_TRACE(name);
        const bool behind = std::string(name) == "back_swing";
        // Walking stops when the next step would enter the other body: a gap of 0 to 4 pixels
        // remains between the body rectangles.
        for (int gap = 0; gap <= 4; ++gap) {
            const Box v0 = body(idle, 0, 100, behind ? 1 : -1, &part);
            const int vx =
                behind ? attacker.x - gap - (v0.x + v0.w) : attacker.x + attacker.w + gap - v0.x;
            bool hit = false;
            for (const files::Frame& f : knight_->at(name).frames)
                hit = hit || strikes(f, 100, 1, idle, vx, behind ? 1 : -1, 100);
            EXPECT_TRUE(hit) << name << " with a gap of " << gap;
        }
    }
}

TEST_F(Strikes, AThrownDaggerHitsAKnightAtAnyDistance) {
    const files::Frame& fly = dagger_->at("fly").frames.at(0);
    const files::Frame& idle = knight_->at("idle").frames.at(0);
    // Thrown from x 100 facing right: it starts 5 ahead and flies 20 a step.
    for (int vx = 130; vx <= 300; ++vx) {
        bool hit = false;
        for (int x = 105; x <= 420 && !hit; x += 20) hit = strikes(fly, x, 1, idle, vx, -1, 100);
        EXPECT_TRUE(hit) << "victim at " << vx;
    }
}

}  // namespace
