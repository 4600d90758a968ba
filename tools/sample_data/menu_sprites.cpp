// Sprites of the title screen: the cursor sheet and the trogg with its spear.
#include "sample_data/dataset.hpp"

namespace sample_data {

namespace {

// The cursor: a small sword pointing at the selected row.
Image cursor(bool bright) {
    Image img(18, 9);
    img.line({1, 4}, {3, 4}, kLeatherDark, 3);
    img.line({4, 1}, {4, 7}, kGold);
    img.line({5, 4}, {15, 4}, bright ? kWhite : kSteelLight, 3);
    img.line({5, 4}, {15, 4}, kSteelLight);
    img.set(16, 4, kSteelLight);
    img.outline(kInk);
    return img;
}

// A trogg: a squat, big-headed creature with a spear, facing right.
Image trogg(int spear_angle_step, int crouch) {
    Image img(44, 40);
    const int y = crouch;
    img.line({14, 30}, {12, 38}, kLeatherDark, 3);  // legs
    img.line({20, 30}, {23, 38}, kLeatherDark, 3);
    img.ellipse({17, 24 + y}, 8, 8, kLeather);    // belly
    img.fill_rect(10, 27 + y, 14, 4, kTeamDark);  // loincloth
    img.ellipse({19, 11 + y}, 7, 6, kLeather);    // head
    img.fill_rect(13, 5 + y, 10, 2, kInk);        // matted hair
    img.set(22, 10 + y, kGold);                   // eye
    img.line({24, 14 + y}, {26, 14 + y}, kInk);   // mouth
    img.set(25, 15 + y, kWhite);                  // tusk
    // The spear, held level or raised, shaft then a steel point.
    const int rise = spear_angle_step * 4;
    img.line({4, 26 + y + rise / 2}, {36, 20 + y - rise}, kLeatherDark, 2);
    img.polygon({{36, 18 + y - rise}, {42, 19 + y - rise}, {36, 22 + y - rise}}, kSteelLight);
    img.ellipse({24, 22 + y}, 2, 2, kLeather);  // the fist on the shaft
    img.outline(kInk);
    return img;
}

}  // namespace

void add_menu_sprites(DataSet& d) {
    Sheet& sel = d.sheets["sel.cel"];
    sel.file = "sel.cel";
    sel.add(cursor(false));
    sel.add(cursor(true));

    Sheet& t = d.sheets["troggsp2.cel"];
    t.file = "troggsp2.cel";
    t.add(trogg(0, 0));
    t.add(trogg(1, 1));
    t.add(trogg(2, 0));
    t.add(trogg(0, 2).flipped());
}

}  // namespace sample_data
