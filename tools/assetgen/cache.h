#pragma once
// Pictures drawn once and shared between the worker threads: the first to ask for one draws it, the
// others wait for that result (an error included).
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "canvas.h"

namespace assetgen {

class CanvasCache {
public:
    // The canvas stored under key; make draws it (outside the lock) if no one has asked before.
    std::shared_ptr<const Canvas> get(const std::string& key, const std::function<Canvas()>& make);

private:
    std::mutex mu_;
    std::map<std::string, std::shared_future<std::shared_ptr<const Canvas>>> entries_;
};

}  // namespace assetgen
