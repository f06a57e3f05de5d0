#include "game/scene/kit/locks.h"

#include <algorithm>

namespace game {

bool DialLock::turn(size_t i) {
    if (i >= digits_.size()) return false;
    digits_[i] = (digits_[i] + 1) % 10;
    return digits_ == code_;
}

bool SequenceLock::press(int value) {
    if (code_.empty()) return false;
    presses_.push_back(value);
    if (presses_.size() > code_.size()) presses_.erase(presses_.begin());
    return presses_ == code_;
}

size_t SequenceLock::progress() const {
    // The longest run at the end of the presses that begins the code.
    for (size_t n = std::min(presses_.size(), code_.size()); n > 0; --n)
        if (std::equal(presses_.end() - static_cast<std::ptrdiff_t>(n), presses_.end(), code_.begin()))
            return n;
    return 0;
}

}  // namespace game
