/*
 * Fills an overlay with a grid of app icons read from a JSON list. The list is read anew each time
 * the overlay is built, and one that can't be read leaves an empty panel that can still be closed.
 * Tapping an icon plays a sound and hands a market address to the system, while the overlay stays
 * open.
 */
#include "game/lib/otherAppGroupManager.h"

#include <nlohmann/json.hpp>

#include "engine/jsonFile.h"
#include "game/lib/pekeButton.h"
#include "game/shell.h"

namespace game {

namespace {

constexpr int kColumns = 4, kRows = 3;
const double kIconX[kColumns] = {70, 160, 250, 340};
const double kIconY[kRows] = {30, 110, 190};
constexpr double kIcon = 40;

}  // namespace

std::vector<OtherAppEntry> loadOtherApps(Shell& S) {
    std::vector<OtherAppEntry> out;
    const std::string path = S.E.assetPath("otherApps.json");
    std::string why;
    auto list = eng::readJsonFile(path, &why);
    if (!list) {
        // The choice of message depends on the exact reason text set by readJsonFile; if that
        // wording changes, a missing file gets the general message.
        S.E.warnOnce(why == "does not exist" ? "other-apps list not found: " + path
                                             : "other-apps list " + path + " " + why);
        return out;
    }
    const nlohmann::json& j = *list;
    if (!j.is_array()) {
        S.E.warnOnce("other-apps list is not a JSON array: " + path);
        return out;
    }
    for (const auto& e : j) {
        // Each contains test must come before its lookup, because indexing a const JSON object
        // with an absent key is undefined. One bad entry is skipped and the rest are kept.
        if (!e.is_object() || !e.contains("icon") || !e["icon"].is_string() || !e.contains("caption") ||
            !e["caption"].is_string() || !e.contains("id") || !e["id"].is_string()) {
            S.E.warnOnce("other-apps list has an entry without icon, caption and id: " + path);
            continue;
        }
        out.push_back(
            {e["icon"].get<std::string>(), e["caption"].get<std::string>(), e["id"].get<std::string>()});
    }
    return out;
}

eng::Handle<eng::Group> newOtherAppGroup(Shell& S, eng::Handle<eng::Group> parent) {
    auto& host = parent ? *parent : S.E.stage();
    auto overlay = host.newGroup();
    overlay->name = "otherAppGroup";

    auto veil = overlay->newRect({0, 0, S.W, S.H}, eng::Color{0, 0, 0, 180.0 / 255.0});
    veil->name = "veil";
    veil->alpha = 0.8;
    veil->addTouchListener([](const eng::TouchEvent&) { return true; });
    veil->addTapListener([](const eng::TapEvent&) { return true; });

    auto page = overlay->newGroup();
    page->name = "viewGroup001";
    page->y = -10;
    auto back = page->newImageRect("img/back_004.png", {240 - 200, 140 - 122.5, 400, 245});
    back->name = "backGround";

    auto entries = loadOtherApps(S);
    // Cells fill row by row and entries past the twelfth are ignored. Index 5 gives column 1, row
    // 1, so x 160 and y 110.
    for (size_t i = 0; i < entries.size() && i < size_t(kColumns * kRows); ++i) {
        const double x = kIconX[i % kColumns], y = kIconY[i / kColumns];
        auto icon = page->newImageRect(entries[i].icon, {x, y, kIcon, kIcon});
        icon->name = "icon" + std::to_string(i + 1);
        const std::string url = "market://details?id=" + entries[i].id;
        icon->addTapListener([&S, url](const eng::TapEvent&) {
            S.playSE(S.sounds.button_sound, 29);
            S.E.system().openURL(url);
            return true;
        });
        // The caption sits centred under its icon; it takes no taps.
        auto caption = page->newText(entries[i].caption, x + kIcon / 2 - 50, y + 42, 100, 50, "system", 7);
        caption->name = "caption" + std::to_string(i + 1);
        // For an icon at x 70 the box runs from 40 to 140, so centred text has its middle at 90,
        // the same as the icon's.
        caption->align = eng::TextAlign::Center;
        caption->color = {20 / 255.0, 20 / 255.0, 20 / 255.0, 1};
    }
    // The place is fixed: it overlaps the upper left corner of the twelfth cell, whether or not an
    // entry fills it.
    auto badge = page->newImageRect("img/other_app/new001.png", {322, 180, 20, 20});
    badge->name = "badge";

    addPekeButton(S, overlay, 0.6);
    return overlay;
}

void otherAppGroupManager(Shell& S) {
    eng::Handle<eng::Group> view;
    if (auto* scene = S.E.scenes().current()) view = scene->view();
    newOtherAppGroup(S, view);
}

}  // namespace game
