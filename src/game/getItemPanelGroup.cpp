#include "game/getItemPanelGroup.h"

#include "game/data/itemCatalogue.h"
#include "game/shell.h"

namespace game {

namespace {

class Panel final : public ItemPanelHandler {
public:
    explicit Panel(Shell& s) : S(s) {}
    eng::Handle<eng::Group> newPanel(const Json&, const PanelSkin&, const std::vector<ItemEntry>&, bool,
                                     double, Record, const std::string&) override {
        return {};
    }
    void view(Record) override {}
    void hide() override {}
    int getSelectItem() const override { return 0; }
    void deletePanel() override {}
    bool exists() const override { return false; }
    bool isOpen() const override { return false; }
    std::vector<int> held() const override { return {}; }

private:
    Shell& S;
};

}  // namespace

std::unique_ptr<ItemPanelHandler> getItemPanelGroup(Shell& shell) { return std::make_unique<Panel>(shell); }

}  // namespace game
