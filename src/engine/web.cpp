#include "engine/web.h"

namespace eng {

void WebView::request(const std::string& u, const std::string& type) {
    if (u.empty() || isSink()) return;
    if (auto listener = onRequest) {  // a copy: the listener may replace itself or remove the view
        if (!listener(WebRequest{u, type})) return;
    }
    url = u;
}

}  // namespace eng
