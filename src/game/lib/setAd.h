#pragma once
// The advertising web views: a banner, an icon block and a row of icons, shown by where the player
// is ("opening", "inGame", "bbs"); links followed inside them open outside the game.
#include <string>

namespace game {

struct Shell;

// Defines the six show/hide hooks on the shell and, for the Japanese build, creates the three views
// ("ad1" banner, "ad2" icon block, "ad3" icon row) placed for the current `adScene`.
void setAd(Shell& shell);

// What the request filter of the ad views does with a URL: load it in the view, or hand it to the
// system (and rebuild the views).
enum class AdRequestAction { Load, OpenOutside };
AdRequestAction classifyAdRequest(const std::string& url);

}  // namespace game
