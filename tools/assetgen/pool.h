#pragma once
// Runs independent jobs on a few threads and collects what went wrong.
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Job {
    std::function<void()> run;
    std::string what;  // names the job in an error message
};

// Runs every job (on at least one thread); a job that throws does not stop the others. Returns one
// message per failed job, "what: error".
std::vector<std::string> runJobs(const std::vector<Job>& jobs, unsigned threads);

}  // namespace assetgen
