#pragma once
// Sound bank and 32 numbered channels. The backend plays (SDL_mixer) or only records (headless);
// every play and stop is recorded either way so that dumps and tests can see them.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

constexpr int kChannels = 32;

struct SoundId {
    int id = 0;  // 0 = no sound
    explicit operator bool() const { return id != 0; }
};

struct PlayRecord {
    double time = 0;
    int channel = 0;
    std::string file;
    int loops = 0;  // 0 = once, -1 = without end
};

class AudioOutput;  // backend side

class Audio {
public:
    explicit Audio(AudioOutput* out) : out_(out) {}
    // Loads once per path; a missing or undecodable file warns and gives a silent sound.
    SoundId load(const std::string& path);
    // Plays on channel 1..32 (others are ignored with a warning). loops: 0 once, -1 forever.
    void play(SoundId s, int channel, int loops = 0);
    void stop(int channel);
    void setVolume(int channel, double v);  // 0..1
    double volume(int channel) const;
    const std::string& fileOf(SoundId s) const;
    int loadedCount() const { return static_cast<int>(files_.size()); }

    // Since the previous call.
    std::vector<PlayRecord> takePlayed();
    // Whether plays and stops are kept for takePlayed / takeStopped (on by default). The window
    // build turns it off: nothing there ever takes them, and a long session would pile them up.
    void setRecording(bool on);
    bool recording() const { return recording_; }
    std::vector<int> takeStopped();

    // Game time for the records (the engine installs its clock).
    void setTimeSource(std::function<double()> now) { now_ = std::move(now); }
    // Relative asset path -> full path handed to the backend (the engine installs its asset root).
    void setPathResolver(std::function<std::string(const std::string&)> r) { resolve_ = std::move(r); }

private:
    AudioOutput* out_;
    std::function<double()> now_;
    std::function<std::string(const std::string&)> resolve_;
    std::vector<std::string> files_;  // index id-1
    std::map<std::string, int> byPath_;
    double volumes_[kChannels + 1] = {};
    bool volumesSet_ = false;
    std::vector<PlayRecord> played_;
    std::vector<int> stopped_;
    int loadFailures_ = 0;
    bool recording_ = true;
};

// What a backend implements for sound.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual bool load(int id, const std::string& fullPath) = 0;
    virtual void play(int id, int channel, int loops) = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, double v) = 0;
    // Returns once every sound loaded so far is ready to play (decoded); the benchmark's
    // start-up figure uses it. Outputs that decode nothing return at once.
    virtual void finishLoading() {}
};

}  // namespace eng
