// Sprite animation: sequences over a sheet's frames, played forward, bounced once or looped.
#include <cmath>

#include "engine/display.h"

namespace eng {

void logError(const std::string& msg);  // engine.cpp

// With duplicate names the first one wins. The pointer leads into sequences and is good only until
// that container changes.
const SpriteSequence* Sprite::findSequence(const std::string& n) const {
    for (const auto& s : sequences)
        if (s.name == n) return &s;
    return nullptr;
}

const SpriteFrame* Sprite::currentFrame() const {
    if (!sheet) return nullptr;
    // frame counts from 1, so 0, or 9 on a sheet of 8 frames, gives null.
    if (frame < 1 || frame > static_cast<int>(sheet->frames.size())) return nullptr;
    return &sheet->frames[static_cast<size_t>(frame - 1)];
}

// Rewinds to the first frame of n and leaves playing as it is. An unknown name is logged and
// changes nothing.
void Sprite::setSequence(const std::string& n) {
    const SpriteSequence* s = findSequence(n);
    if (!s) {
        logError("sprite has no sequence \"" + n + "\"");
        return;
    }
    sequence = n;
    frame = s->start;
    elapsed = 0;
}

// Carries on from the present elapsed time; it picks the first sequence only when none is chosen
// yet.
void Sprite::play() {
    if (sequence.empty() && !sequences.empty()) setSequence(sequences.front().name);
    playing = true;
}

void Sprite::advance(double dt) {
    if (!playing) return;
    const SpriteSequence* s = findSequence(sequence);
    if (!s || s->count <= 0) return;
    elapsed += dt;
    const int count = s->count;
    // time covers one forward pass: 400 over 4 frames gives 100 a frame. A bounce therefore runs
    // longer than time.
    const double per = s->time > 0 ? s->time / count : 1000.0 / 30.0;
    // The tiny addend stops a sum of dt that rounds to just under a frame boundary from holding
    // the old frame for another call.
    long step = static_cast<long>(std::floor(elapsed / per + 1e-9));
    switch (s->loop) {
        case SpriteLoop::Loop:
            frame = s->start + static_cast<int>(step % count);
            return;
        case SpriteLoop::Forward:
            if (step >= count) {
                frame = s->start + count - 1;
                break;
            }
            frame = s->start + static_cast<int>(step);
            return;
        case SpriteLoop::BounceOnce: {
            const long total = 2L * count - 1;  // forward, then back to the first frame
            if (step >= total) {
                frame = s->start;
                break;
            }
            // With count 4, total is 7 and steps 0 to 6 show offsets 0 1 2 3 2 1 0; step 4 gives 7
            // - 1 - 4 = 2. The last frame is not shown twice.
            long i = step < count ? step : total - 1 - step;
            frame = s->start + static_cast<int>(i);
            return;
        }
    }
    // A non-looping sequence has played to its end.
    playing = false;
    // playing is cleared before the call so that the callback can start another sequence, and the
    // copy keeps the function alive if the callback replaces onEnd.
    if (auto f = onEnd) f(sequence);
}

}  // namespace eng
