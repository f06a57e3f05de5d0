#include "game/scene/sceneRegistry.h"

#include <algorithm>

#include "game/scene/stageScene.h"
#include "game/shell.h"

namespace game {

std::map<std::string, SceneMaker>& sceneMakers() {
    static std::map<std::string, SceneMaker> makers;
    return makers;
}

const std::vector<std::string>& allSceneNames() {
    static const std::vector<std::string> names = {
        "Opening", "end",
        // view A
        "main_a", "main_a_door", "main_a_tubo", "main_a_tubo_naka", "main_a_mini_tubo", "main_a_hole",
        "main_a_hole_pipe",
        // view B
        "main_b", "main_b_door", "main_b_door_knob", "main_b_flower", "main_b_post",
        // view C
        "main_c", "main_c_nidai", "main_c_light", "main_c_hasigo_sita", "main_c_hasigo_ue", "main_c_wall",
        "main_c_spring", "main_c_spring_iriguti", "main_c_spring_susumu", "main_c_spring_susumu_ue",
        "main_c_spring_susumu_up",
        // view D
        "main_d", "main_d_shelf", "main_d_shelf_sita", "main_d_shelf_ue", "main_d_woodbox", "main_d_nidai",
        "main_d_metalbox", "main_d_metalbox_key", "main_d_lastbox",
        // view E
        "main_e", "main_e_door", "main_e_door_metal", "main_e_spring", "main_e_hidokei", "main_e_monooki",
        "main_e_window",
        // view F
        "main_f", "main_f_bank", "main_f_bank_sukima", "main_f_desk", "main_f_hamaki",
        // view G
        "main_g", "main_g_floor", "main_g_shelf", "main_g_shelf_key",
        // view H
        "main_h", "main_h_light", "main_h_switch", "main_h_switch_angou"};
    return names;
}

void registerScenes(Shell& shell) {
    const auto& known = allSceneNames();
    for (const auto& [name, maker] : sceneMakers()) {
        if (std::find(known.begin(), known.end(), name) == known.end())
            eng::logWarn("scene " + name + " is built but is no scene of the game");
        shell.E.scenes().registerScene(name, [&shell, m = maker] { return m(shell); });
    }
}

}  // namespace game
