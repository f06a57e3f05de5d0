#include "game/lib/setAd.h"

#include <array>

#include "game/shell.h"

namespace game {

namespace {

struct AdView {
    const char* name;
    eng::Rect shown;  // size and place while visible
};

// Banner, icon block, icon row, in the order of `webAdView`.
std::array<AdView, 3> adViews(const Shell& S) {
    return {
        {{"ad1", {0, 270, 320, 50}}, {"ad2", {S.W - 78 + 10, 5, 78, 70}}, {"ad3", {0, 260, S.W - 60, 60}}}};
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

eng::Handle<eng::WebView> adView(Shell& S, size_t i) {
    return i < S.webAdView.size() ? S.webAdView[i] : eng::Handle<eng::WebView>{};
}

void show(Shell& S, size_t i, bool front) {
    auto v = adView(S, i);
    if (!v) return;
    auto r = adViews(S)[i].shown;
    v->x = r.x;
    v->y = r.y;
    if (front) v->toFront();
}

// A hidden view waits above the top of the screen, at its own x.
void hide(Shell& S, size_t i) {
    auto v = adView(S, i);
    if (v) v->y = -S.H;
}

std::string pageOf(Shell& S, size_t i) {
    if (i == 0) return "file://" + S.E.assetPath("html/fluctAdBanner.html");
    // The remote pages: nothing to show while no server is configured.
    if (S.settings.adServer.empty()) return "";
    return S.settings.adServer +
           (i == 1 ? "/devAd/qvTrans_tolvane2_and_ja.html" : "/devAd/qvTrans_tolvane1_and_ja.html");
}

void buildViews(Shell& S);

// True while the views are being built: a first page that would leave the game is refused instead
// of opening a browser and rebuilding without end.
bool building = false;

bool filterRequest(Shell& S, const eng::WebRequest& r) {
    if (classifyAdRequest(r.url) == AdRequestAction::Load) return true;
    if (building) {
        S.E.warnOnce("ad page refused while the ad views are built: " + r.url);
        return false;
    }
    S.E.system().openURL(r.url);
    // Back from the browser, every view shows its first page again, placed for where the player is.
    buildViews(S);
    return false;
}

void applyContext(Shell& S) {
    if (S.adScene == "bbs") {
        show(S, 0, true), hide(S, 1), hide(S, 2);
    } else if (S.adScene == "inGame") {
        hide(S, 0), show(S, 1, false), hide(S, 2);
    } else {  // "opening"
        hide(S, 0), hide(S, 1), show(S, 2, false);
    }
}

void buildViews(Shell& S) {
    for (auto& v : S.webAdView)
        if (v) v->removeSelf();
    S.webAdView.clear();
    auto specs = adViews(S);
    for (size_t i = 0; i < specs.size(); ++i) {
        auto v = S.E.newWebView(specs[i].name, specs[i].shown);
        v->name = specs[i].name;
        v->hasBackground = false;
        // The views outlast the shell; once it is gone they load nothing more.
        auto filter = S.guard([&S](const eng::WebRequest& r, bool& load) { load = filterRequest(S, r); });
        v->onRequest = [filter](const eng::WebRequest& r) mutable {
            bool load = false;
            filter(r, load);
            return load;
        };
        S.webAdView.push_back(v);
    }
    building = true;
    for (size_t i = 0; i < specs.size(); ++i) {
        auto page = pageOf(S, i);
        if (!page.empty()) adView(S, i)->request(page);
    }
    building = false;
    applyContext(S);
}

}  // namespace

AdRequestAction classifyAdRequest(const std::string& url) {
    if (contains(url, "qvTrans")) return AdRequestAction::Load;
    if (contains(url, "http:") || contains(url, "market:") || contains(url, "mailto:"))
        return AdRequestAction::OpenOutside;
    return AdRequestAction::Load;
}

void setAd(Shell& S) {
    S.showBannarAd = [&S] { show(S, 0, true); };
    S.hideBannarAd = [&S] { hide(S, 0); };
    S.showIconAd = [&S] { show(S, 1, false); };
    S.hideIconAd = [&S] { hide(S, 1); };
    S.showMultiIconAd = [&S] { show(S, 2, false); };
    S.hideMultiIconAd = [&S] { hide(S, 2); };
    if (S.lang == "ja") buildViews(S);
}

}  // namespace game
