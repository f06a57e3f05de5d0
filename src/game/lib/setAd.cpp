#include "game/lib/setAd.h"

#include "game/shell.h"

namespace game {

AdRequestAction classifyAdRequest(const std::string&) { return AdRequestAction::Load; }

void setAd(Shell& shell) {
    shell.showBannarAd = [] {};
    shell.hideBannarAd = [] {};
    shell.showIconAd = [] {};
    shell.hideIconAd = [] {};
    shell.showMultiIconAd = [] {};
    shell.hideMultiIconAd = [] {};
}

}  // namespace game
