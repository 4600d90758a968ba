/*
 * The main menu scene: input changes Game's settings and the cursor row, update turns a start
 * choice into a fade-out pushed above the menu, and draw paints the menu screen, the cursor and
 * the two live values. Choosing start sets both selected_ and game.start_encounter. The fade-out
 * then pops itself and the menu, which lets the main scene below build the encounter.
 */
#include "scenes/main_menu.hpp"

#include "platform/fatal.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "scenes/atlas_image.hpp"
#include "scenes/fade.hpp"
#include "text.hpp"

using platform::framework::Context;
using platform::framework::FrameworkError;

namespace scenes::main_menu {

using platform::fatal;
namespace graphics = platform::framework::graphics;

const files::Text& ON() {
    static const files::Text t{"On", "bold.f", true, false, 214, 108};
    return t;
}
const files::Text& OFF() {
    static const files::Text t{"Off", "bold.f", true, false, 214, 108};
    return t;
}
const files::Text& PLAYER_COUNT() {
    static const files::Text t{"1", "bold.f", true, false, 214, 83};
    return t;
}

tl::expected<MainMenu, menu::MenuError> MainMenu::create(Context& ctx,
                                                         platform::store::Store& store) {
    auto m = menu::Menu::create(ctx, store, "/menu.ron");
    if (!m) return tl::unexpected(m.error());
    return MainMenu(std::move(*m));
}

SceneChange MainMenu::update(game::Game&, Context&) {
    if (selected_) return SceneChange::push(std::make_unique<fade::FadeIn>(true));
    return SceneChange::none();
}

namespace {
// This gives only the sign of an axis: 0.3 gives 1, -0.7 gives -1 and 0 gives 0.
int whole(float direction) { return direction > 0.0f ? 1 : direction < 0.0f ? -1 : 0; }
// Cycles 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 is 1.
std::int32_t next_player_count(std::int32_t n) { return n % 4 + 1; }
// Cycles the other way, 4, 3, 2, 1 and back to 4: for 1, (1 + 2) % 4 + 1 is 4, and for 4 it gives
// 3.
std::int32_t previous_player_count(std::int32_t n) { return (n + 2) % 4 + 1; }
}  // namespace

void MainMenu::input(game::Game& game, const controls::InputEvent&, bool started) {
    const int h = whole(game.input.get_axis_raw(1));
    const bool fire = game.input.button_pressed(0);
    // Fire takes precedence over axis 1 and on row 0 only counts upward. Row 3 reacts to neither.
    if (fire) {
        switch (cursor_row_) {
            case 0:
                game.players = next_player_count(game.players);
                break;
            case 1:
                game.show_blood = !game.show_blood;
                break;
            case 2:
                selected_ = true;
                game.start_encounter = true;
                break;
            default:
                break;
        }
    } else if (h != 0) {
        switch (cursor_row_) {
            case 0:
                game.players =
                    h > 0 ? next_player_count(game.players) : previous_player_count(game.players);
                break;
            case 1:
                // Both directions of axis 1 toggle the blood setting.
                game.show_blood = !game.show_blood;
                break;
            default:
                break;
        }
    }
    // Value changes apply either way, but the cursor moves only when `started` is false.
    if (started) return;
    const int v = whole(game.input.get_axis_raw(0));
    // The row wraps over the four entries of kCursorRows: 3 going down becomes 0, and 0 going up
    // becomes (0 + 3) % 4 = 3.
    if (v > 0) cursor_row_ = static_cast<std::uint8_t>((cursor_row_ + 1) % 4);
    if (v < 0) cursor_row_ = static_cast<std::uint8_t>((cursor_row_ + 3) % 4);
}

tl::expected<void, FrameworkError> MainMenu::draw(game::Game& game, Context& ctx) {
    if (auto cleared = graphics::clear(ctx, graphics::Color{0.0f, 0.0f, 0.0f, 1.0f}); !cleared)
        return cleared;
    if (auto drawn = menu_.draw(game, ctx); !drawn) return drawn;

    const files::MenuImage& cursor = menu_.screen().cursor;
    auto atlas =
        game.store.get<objects::TextureAtlas>(platform::store::ResourceKey(cursor.sheet), ctx,
                                              &objects::TextureAtlas::load_from_dos_files);
    // The cursor sheet is loaded with load_from_dos_files, while Menu::draw loads its images with
    // load_from_files_yaml.
    if (!atlas) fatal("Couldn't find sel.cel yaml metadata", atlas.error());
    // The image of the atlas and the menu's palette, both fixed for the menu's life: made on the
    // first draw and kept by the menu, so that a frame does not convert the whole sheet again.
    if (!cursor_image_ || cursor_atlas_ != *atlas) {
        // The image is reset first and cursor_atlas_ is set only after a successful build, so a
        // failed build is retried on the next draw.
        cursor_image_.reset();
        auto image = atlas_image::image(ctx, **atlas, menu_.palette());
        if (!image) return tl::unexpected(image.error());
        cursor_image_ = std::move(*image);
        cursor_atlas_ = *atlas;
    }
    const graphics::DrawParam at =
        graphics::DrawParam()
            .with_src(atlas_image::source_rect(**atlas, cursor.image))
            .with_dest(static_cast<float>(cursor.x), kCursorRows[cursor_row_]);
    if (auto drawn = graphics::draw(ctx, *cursor_image_, at); !drawn) return drawn;

    const bool on = game.show_blood;
    auto blood =
        text::as_sprite_batch(on ? ON() : OFF(), ctx, game, menu_.palette(), menu_.palette_hash());
    if (!blood) fatal(on ? "error drawing ON" : "error drawing OFF", blood.error());
    if (auto drawn = graphics::draw(ctx, *blood, graphics::DrawParam()); !drawn) return drawn;

    // The static template is copied, so it keeps "1" while the copy shows the current count.
    files::Text count = PLAYER_COUNT();
    count.string = std::to_string(game.players);
    auto players = text::as_sprite_batch(count, ctx, game, menu_.palette(), menu_.palette_hash());
    if (!players) fatal("error drawing PLAYER_COUNT", players.error());
    return graphics::draw(ctx, *players, graphics::DrawParam());
}

}  // namespace scenes::main_menu
