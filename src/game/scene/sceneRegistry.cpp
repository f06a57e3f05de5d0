/*
 * Keeps the table that the scene files fill at program start, and hands every maker in it to the
 * scene manager.
 */
#include "game/scene/sceneRegistry.h"

#include <algorithm>

#include "game/scene/stageScene.h"
#include "game/shell.h"

namespace game {

std::map<std::string, SceneMaker>& sceneMakers() {
    // A local static exists from its first use, so registrars in other files can fill it during
    // static initialisation, whatever their order.
    static std::map<std::string, SceneMaker> makers;
    return makers;
}

const std::vector<std::string>& allSceneNames() {
    static const std::vector<std::string> names = {
#define KORMATH_SCENE_STRING(n) #n,
        KORMATH_SCENE_NAMES(KORMATH_SCENE_STRING)
#undef KORMATH_SCENE_STRING
    };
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
