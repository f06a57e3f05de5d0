#pragma once
// The lock puzzles' mechanics, apart from their pictures: number dials and press sequences. Both
// live only as long as their close-up: leaving it loses every turn and press.
#include <cstddef>
#include <vector>

namespace game {

// A row of number dials, each showing 0 to 9 (all 0 at first). A turn moves one dial on by one, 9
// back to 0; the code is compared after each turn only, so the lock opens on the turn that completes
// it, whichever dial that is.
class DialLock {
public:
    explicit DialLock(std::vector<int> code) : code_(std::move(code)), digits_(code_.size(), 0) {}
    // Turns dial i (0-based); true when the dials now show the code.
    bool turn(size_t i);
    int digit(size_t i) const { return i < digits_.size() ? digits_[i] : 0; }
    size_t size() const { return digits_.size(); }

private:
    std::vector<int> code_;
    std::vector<int> digits_;
};

// A code entered as presses (directions, buttons). The lock opens when the last presses equal the
// code, so a run of presses that ends with the code is never refused; a wrong press starts the code
// over (a press that begins the code again still counts as its first).
class SequenceLock {
public:
    explicit SequenceLock(std::vector<int> code) : code_(std::move(code)) {}
    // Records a press; true when it completes the code.
    bool press(int value);
    // How many presses of the code have been made in a row so far.
    size_t progress() const;
    void clear() { presses_.clear(); }

private:
    std::vector<int> code_;
    std::vector<int> presses_;  // the last presses, at most as many as the code has
};

}  // namespace game
