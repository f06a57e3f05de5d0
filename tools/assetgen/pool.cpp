/*
 * Worker threads share one atomic counter and take the next index from it until the jobs run out,
 * so no job runs twice; messages come in the order of failure.
 */
#include "pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace assetgen {

std::vector<std::string> runJobs(const std::vector<Job>& jobs, unsigned threads) {
    std::atomic<size_t> nextJob{0};
    std::mutex errMu;
    std::vector<std::string> errors;
    auto worker = [&] {
        while (true) {
            size_t i = nextJob++;
            if (i >= jobs.size()) return;
            try {
                jobs[i].run();
            } catch (const std::exception& e) {
                std::lock_guard lock(errMu);
                errors.push_back(jobs[i].what + ": " + e.what());
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
    // The workers refer to the locals above, so they must end before the return.
    for (auto& t : pool) t.join();
    return errors;
}

}  // namespace assetgen
