#pragma once
// The menu overlay under the menu button: back to the title, bulletin board, sound settings.
#include <memory>
#include <string>

#include "engine/engine.h"

namespace game {

struct Shell;

class ViewGroup {
public:
    virtual ~ViewGroup() = default;
    virtual void view() = 0;
    virtual void hide() = 0;
    virtual void allHide() = 0;
    // The open menu group, empty while closed.
    eng::Handle<eng::Group> g;
};

std::unique_ptr<ViewGroup> viewMenu(Shell& shell, const std::string& layout);

}  // namespace game
