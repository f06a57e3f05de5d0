#pragma once
// Decodes sound files into SDL_mixer chunks on a few worker threads, so that loading the whole
// sound bank at start-up does not hold up the first frame (one long MP3 alone takes longer than a
// whole start-up should). A chunk asked for before it is ready is waited for.
#include <SDL_mixer.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::sdl {

class SoundDecoder {
public:
    explicit SoundDecoder(int threads = 3);
    ~SoundDecoder();  // waits for the workers; frees every chunk
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // Queues the file for decoding under id (a later request for the same id replaces it).
    void request(int id, const std::string& fullPath);
    // The decoded chunk, waiting for it if needed; nullptr when it could not be decoded or was
    // never requested.
    Mix_Chunk* get(int id);
    // Waits until every file asked for so far has been decoded (or has failed).
    void waitAll();
    // Messages about files that could not be decoded, since the previous call (for the main
    // thread to log).
    std::vector<std::string> takeFailures();

private:
    void work();
    std::mutex m_;
    std::condition_variable cv_;      // workers: a job is queued, or stop
    std::condition_variable doneCv_;  // waiters: a job has finished
    std::deque<std::pair<int, std::string>> queue_;
    std::map<int, int> pending_;  // id -> jobs queued or running
    std::map<int, Mix_Chunk*> ready_;
    std::vector<std::string> failures_;
    std::vector<std::thread> workers_;
    int maxThreads_;
    bool stop_ = false;
};

}  // namespace eng::sdl
