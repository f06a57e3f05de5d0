// Sound bank and channels. The backend does the real work (or nothing, headless); this side keeps
// the bank, the volumes and the record of what was played and stopped.
#include "engine/audio.h"

#include "engine/engine.h"

namespace eng {

namespace {
// fileOf() returns a reference, so the answer for an unknown id needs an object that outlives the
// call.
const std::string kNoFile;
}

// The id is the path's position in files_ plus one, leaving 0 for "no sound". The path is entered
// before the backend is asked, so a failed load still yields a valid id and is not tried again.
SoundId Audio::load(const std::string& path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return SoundId{it->second};
    files_.push_back(path);
    int id = static_cast<int>(files_.size());
    byPath_[path] = id;
    if (out_ && !out_->load(id, resolve_ ? resolve_(path) : path)) {
        // A missing content pack would otherwise print one line per sound.
        constexpr int kShown = 5;
        // Failures one to five are each logged, and the fifth also logs the closing line; from the
        // sixth on the counter rises silently.
        if (++loadFailures_ <= kShown) logWarn("sound \"" + path + "\" could not be loaded; it stays silent");
        if (loadFailures_ == kShown) logWarn("(further sounds that cannot be loaded are not reported)");
    }
    return SoundId{id};
}

void Audio::play(SoundId s, int channel, int loops) {
    if (channel < 1 || channel > kChannels) {
        logWarn("sound played on channel " + std::to_string(channel) + ", which does not exist (1.." +
                std::to_string(kChannels) + ")");
        return;
    }
    if (!s || s.id > static_cast<int>(files_.size())) return;
    if (loops < -1) loops = -1;
    // Recorded whether or not an output exists. Without a clock the time is 0, and id 3 reads
    // files_[2].
    if (recording_) played_.push_back(PlayRecord{now_ ? now_() : 0.0, channel, files_[s.id - 1], loops});
    if (out_) out_->play(s.id, channel, loops);
}

void Audio::stop(int channel) {
    if (channel < 1 || channel > kChannels) {
        logWarn("stop on channel " + std::to_string(channel) + ", which does not exist");
        return;
    }
    if (recording_) stopped_.push_back(channel);
    if (out_) out_->stop(channel);
}

void Audio::setVolume(int channel, double v) {
    if (channel < 1 || channel > kChannels) {
        logWarn("volume set on channel " + std::to_string(channel) + ", which does not exist");
        return;
    }
    if (!volumesSet_) {
        // The array starts as zeros, while an untouched channel must report full volume. The first
        // call therefore fills in 1 everywhere before storing its own value.
        for (double& x : volumes_) x = 1;
        volumesSet_ = true;
    }
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    volumes_[channel] = v;
    if (out_) out_->setVolume(channel, v);
}

double Audio::volume(int channel) const {
    if (channel < 1 || channel > kChannels) return 0;
    return volumesSet_ ? volumes_[channel] : 1.0;
}

const std::string& Audio::fileOf(SoundId s) const {
    if (!s || s.id > static_cast<int>(files_.size())) return kNoFile;
    return files_[s.id - 1];
}

void Audio::setRecording(bool on) {
    recording_ = on;
    if (!on) {
        played_.clear();
        stopped_.clear();
    }
}

std::vector<PlayRecord> Audio::takePlayed() {
    std::vector<PlayRecord> r;
    // Swapping with an empty vector hands over the records and leaves the member empty, so no
    // record is returned twice.
    r.swap(played_);
    return r;
}

std::vector<int> Audio::takeStopped() {
    std::vector<int> r;
    r.swap(stopped_);
    return r;
}

}  // namespace eng
