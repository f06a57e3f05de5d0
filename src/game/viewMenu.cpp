#include "game/viewMenu.h"

#include "game/shell.h"

namespace game {

namespace {
class MenuStub : public ViewGroup {
public:
    explicit MenuStub(Shell& s) : S(s) {}
    void view() override { S.isViewMunu = true; }
    void hide() override { S.isViewMunu = false; }
    void allHide() override { S.isViewMunu = false; }
    Shell& S;
};
}  // namespace

std::unique_ptr<ViewGroup> viewMenu(Shell& shell, const std::string&) {
    return std::make_unique<MenuStub>(shell);
}

}  // namespace game
