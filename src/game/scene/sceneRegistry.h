#pragma once
// Scene registry: every scene file registers its class under its scene name with KORMATH_SCENE.
// The list of all scene names of the game lets the registry tell a scene that is not built yet
// (going there logs an error and stays) from a name that does not exist at all, and gives every
// scene a constant to move to (`to::main_a_hole`), so a misspelt move does not compile.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene.h"

namespace game {

// Every scene of the scene graph: the title, the ending and the stage scenes view by view.
// clang-format off
#define KORMATH_SCENE_NAMES(X)                                                                          \
    X(Opening) X(end)                                                                                    \
    X(main_a) X(main_a_door) X(main_a_tubo) X(main_a_tubo_naka) X(main_a_mini_tubo) X(main_a_hole)       \
    X(main_a_hole_pipe)                                                                                  \
    X(main_b) X(main_b_door) X(main_b_door_knob) X(main_b_flower) X(main_b_post)                        \
    X(main_c) X(main_c_nidai) X(main_c_light) X(main_c_hasigo_sita) X(main_c_hasigo_ue) X(main_c_wall)   \
    X(main_c_spring) X(main_c_spring_iriguti) X(main_c_spring_susumu) X(main_c_spring_susumu_ue)         \
    X(main_c_spring_susumu_up)                                                                           \
    X(main_d) X(main_d_shelf) X(main_d_shelf_sita) X(main_d_shelf_ue) X(main_d_woodbox) X(main_d_nidai)  \
    X(main_d_metalbox) X(main_d_metalbox_key) X(main_d_lastbox)                                          \
    X(main_e) X(main_e_door) X(main_e_door_metal) X(main_e_spring) X(main_e_hidokei) X(main_e_monooki)   \
    X(main_e_window)                                                                                     \
    X(main_f) X(main_f_bank) X(main_f_bank_sukima) X(main_f_desk) X(main_f_hamaki)                       \
    X(main_g) X(main_g_floor) X(main_g_shelf) X(main_g_shelf_key)                                        \
    X(main_h) X(main_h_light) X(main_h_switch) X(main_h_switch_angou)
// clang-format on

// A scene of the game to move to.
struct SceneId {
    const char* name;
    bool operator==(const SceneId& o) const { return std::string_view(name) == o.name; }
};

namespace to {
#define KORMATH_SCENE_ID(n) inline constexpr SceneId n{#n};
KORMATH_SCENE_NAMES(KORMATH_SCENE_ID)
#undef KORMATH_SCENE_ID
}  // namespace to

struct Shell;
using SceneMaker = std::function<std::unique_ptr<eng::Scene>(Shell&)>;

std::map<std::string, SceneMaker>& sceneMakers();
struct SceneRegistrar {
    SceneRegistrar(const char* name, SceneMaker m) { sceneMakers()[name] = std::move(m); }
};
// Every scene name of the scene graph (title, ending and all stage scenes).
const std::vector<std::string>& allSceneNames();

}  // namespace game

#define KORMATH_SCENE(cls)                                           \
    static const ::game::SceneRegistrar kormathSceneRegistrar_##cls( \
        #cls, [](::game::Shell& s) -> std::unique_ptr<::eng::Scene> { return std::make_unique<cls>(s); })
