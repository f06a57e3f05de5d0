#pragma once
// Page turning by swipe: pages side by side, the current one at x 0.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace game {

struct Shell;

class PageListener {
public:
    virtual ~PageListener() = default;
    virtual void changePageNum(int page) = 0;
};

struct MonkeySlider {
    eng::Handle<eng::RectObject> surface;  // the swipe surface
    // Turns one page ("next" or "prev") when there is one; returns the current page number.
    std::function<int(const std::string&)> turn;
    // Current page number (1-based).
    std::function<int()> page;
};

// Builds the swipe surface in `parent` (on top) for the pages. `listener` may be null.
MonkeySlider newMonkeySlider(Shell& shell, eng::Handle<eng::Group> parent,
                             std::vector<eng::Handle<eng::Group>> pages, int startPage,
                             std::shared_ptr<PageListener> listener = nullptr);

}  // namespace game
