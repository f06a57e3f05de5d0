/*
 * Hands out canvases by key, holding the lock only to find or register a shared future, so
 * different keys can be drawn at the same time.
 */
#include "cache.h"

namespace assetgen {

std::shared_ptr<const Canvas> CanvasCache::get(const std::string& key, const std::function<Canvas()>& make) {
    std::promise<std::shared_ptr<const Canvas>> mine;
    std::shared_future<std::shared_ptr<const Canvas>> fut;
    bool makeHere = false;
    {
        std::lock_guard lock(mu_);
        auto it = entries_.find(key);
        if (it != entries_.end()) {
            fut = it->second;
        } else {
            fut = mine.get_future().share();
            entries_[key] = fut;
            makeHere = true;
        }
    }
    // make must not ask for its own key: it would wait for itself forever.
    if (makeHere) {
        try {
            mine.set_value(std::make_shared<const Canvas>(make()));
        } catch (...) {
            // The failed entry stays in the map, so later calls rethrow this error without drawing
            // again.
            mine.set_exception(std::current_exception());
        }
    }
    return fut.get();
}

}  // namespace assetgen
