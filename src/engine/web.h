#pragma once
// Embedded web views. No HTML is rendered: a view draws as a framed panel showing its address
// (transparent inside). Requests are real events: every page request, the first load included,
// goes to the request listener first; the listener returns true to let the view load it.
#include <functional>
#include <string>

#include "engine/display.h"

namespace eng {

struct WebRequest {
    std::string url;
    std::string type;  // "load" for the view's own load, "link" for a followed link
};

class WebView : public DisplayObject {
public:
    WebView() { setReferencePointKeepXY(RefPoint::TopLeft); }
    const char* kind() const override { return "web"; }
    std::string url;  // what the view shows now ("" = nothing)
    std::function<bool(const WebRequest&)> onRequest;
    // Asks to load url: passes it through the listener; loads it when the listener agrees (or
    // when there is none). An empty url loads nothing.
    void request(const std::string& url, const std::string& type = "load");
    bool hasBackground = false;  // false = transparent
};

}  // namespace eng
