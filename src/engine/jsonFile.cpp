/*
 * Loads a JSON file in stages, each of which can refuse it: the bytes are read into a string under
 * a size limit, the nesting is measured on that text, and then the parser runs. A refusal comes
 * back as nullopt, with a phrase that has no subject in *why, so it reads on from a file name.
 */
#include "engine/jsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {
// Callers may pass a null `why` when they don't need the reason.
void setWhy(std::string* why, const std::string& text) {
    if (why) *why = text;
}
}  // namespace

// A flat scan with no recursion, so deep input costs no stack here. `{"a":[1,2]}` gives 2, and
// with limit 64 the 65th open bracket returns 65 at once. It counts brackets without matching
// their kinds.
int jsonNestingDepth(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                if (deepest > limit) return deepest;
                break;
            case ']':
            case '}':
                // Stray closers don't push the depth below zero: "]][" still gives 1.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> parseJsonLimited(const std::string& text, std::string* why, int maxDepth) {
    if (jsonNestingDepth(text, maxDepth) > maxDepth) {
        setWhy(why, "is nested deeper than " + std::to_string(maxDepth) + " levels");
        return std::nullopt;
    }
    // The false turns exceptions off, so bad text yields a discarded value to test for.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        setWhy(why, "is not valid JSON");
        return std::nullopt;
    }
    return j;
}

std::optional<std::string> readFileLimited(const std::string& path, size_t maxBytes, std::string* why) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, which the fstat
    // check then refuses.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        setWhy(why,
               errno == ENOENT ? "does not exist" : std::string("cannot be opened: ") + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setWhy(why, "is not a regular file");
        return std::nullopt;
    }
    auto tooLarge = [&] {
        ::close(fd);
        setWhy(why, "is larger than " + std::to_string(maxBytes / 1024) + " KB (" +
                        std::to_string(st.st_size) + " bytes)");
        return std::nullopt;
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may change errno.
            const int e = errno;
            ::close(fd);
            setWhy(why, std::string("cannot be read: ") + std::strerror(e));
            return std::nullopt;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            // Makes the message report the bytes seen so far instead of the outdated size.
            st.st_size = static_cast<off_t>(out.size() + static_cast<size_t>(n));
            return tooLarge();
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

std::optional<nlohmann::json> readJsonFile(const std::string& path, std::string* why) {
    auto text = readFileLimited(path, kMaxJsonFileBytes, why);
    if (!text) return std::nullopt;
    return parseJsonLimited(*text, why);
}

}  // namespace eng
