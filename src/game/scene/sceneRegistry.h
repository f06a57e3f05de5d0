#pragma once
// Scene registry: every scene file registers its class under its scene name with KORMATH_SCENE.
// The list of all scene names of the game lets the registry tell a scene that is not built yet
// (going there logs an error and stays) from a name that does not exist at all.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace game {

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
