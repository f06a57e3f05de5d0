/*
 * request queues a job and counts it under its id, a worker decodes it with the mutex released and
 * stores the chunk, and get and waitAll sleep until the counts they wait for are gone. A failed
 * decode is stored as a null chunk with a message, so get returns instead of waiting on. One mutex
 * guards the queue, counts, chunks and messages while workers run.
 */
#include "engine/sdl/sound_decoder.h"

namespace eng::sdl {

SoundDecoder::SoundDecoder(int threads) : maxThreads_(threads < 1 ? 1 : threads) {}

SoundDecoder::~SoundDecoder() {
    {
        std::lock_guard<std::mutex> lk(m_);
        stop_ = true;
        queue_.clear();
    }
    cv_.notify_all();
    // Joined before the chunks are freed: a worker in mid-decode still puts its result into
    // ready_.
    for (auto& t : workers_) t.join();
    for (auto& [id, c] : ready_)
        if (c) Mix_FreeChunk(c);
}

void SoundDecoder::request(int id, const std::string& fullPath) {
    {
        std::lock_guard<std::mutex> lk(m_);
        queue_.emplace_back(id, fullPath);
        ++pending_[id];
        if (static_cast<int>(workers_.size()) < maxThreads_ && queue_.size() > 0)
            workers_.emplace_back([this] { work(); });
    }
    cv_.notify_one();
}

void SoundDecoder::work() {
    std::unique_lock<std::mutex> lk(m_);
    while (true) {
        cv_.wait(lk, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        auto [id, path] = queue_.front();
        queue_.pop_front();
        lk.unlock();
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        std::string err = c ? std::string() : std::string(Mix_GetError());
        lk.lock();
        if (auto it = ready_.find(id); it != ready_.end() && it->second) Mix_FreeChunk(it->second);
        ready_[id] = c;
        if (!c) failures_.push_back("cannot decode sound " + path + ": " + err);
        // Two requests for one id count 2, 1, 0; get waits for the last.
        if (--pending_[id] == 0) pending_.erase(id);
        doneCv_.notify_all();
    }
}

void SoundDecoder::waitAll() {
    std::unique_lock<std::mutex> lk(m_);
    doneCv_.wait(lk, [&] { return stop_ || pending_.empty(); });
}

Mix_Chunk* SoundDecoder::get(int id) {
    std::unique_lock<std::mutex> lk(m_);
    doneCv_.wait(lk, [&] { return stop_ || pending_.find(id) == pending_.end(); });
    auto it = ready_.find(id);
    return it == ready_.end() ? nullptr : it->second;
}

std::vector<std::string> SoundDecoder::takeFailures() {
    std::lock_guard<std::mutex> lk(m_);
    std::vector<std::string> out;
    out.swap(failures_);
    return out;
}

}  // namespace eng::sdl
