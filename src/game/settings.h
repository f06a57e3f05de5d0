#pragma once
// Addresses the game leaves to its installation (content pack "settings.json"): read once at
// start-up; a missing or unreadable file means "no address" everywhere.
#include <string>

namespace game {

struct Settings {
    std::string bbsServer;     // bulletin board server, e.g. "https://example.org" (path "/bbs/" added)
    std::string adServer;      // advertising server (pages under "/devAd/")
    std::string promotionUrl;  // app-promotion page; "?pcode=" + pcode is added
    std::string pcode;
    std::string packageId;  // this app's identifier for store links
    static Settings load(const std::string& path);
};

}  // namespace game
