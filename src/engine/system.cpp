// System services (URLs, platform facts, quit) and the documents directory with atomic writes.
#include "engine/system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/engine.h"
#include "engine/jsonFile.h"

namespace eng {

// ---- System ---------------------------------------------------------------------------------

namespace {
// Only web pages, store links and mail go out of the app; nothing that the opener could read as an
// option ("-..."), a local file or a program.
bool handableUrl(const std::string& url) {
    // Matched at position 0 and by exact case, so "HTTP:" is refused.
    static const char* const kSchemes[] = {"http:", "https:", "market:", "mailto:"};
    bool schemeOk = false;
    for (const char* s : kSchemes) schemeOk = schemeOk || url.rfind(s, 0) == 0;
    if (!schemeOk) return false;
    // Control characters are refused anywhere in the address. The unsigned type lets UTF-8 bytes
    // from 0x80 up pass; as signed values they would count as below 0x20.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}
}  // namespace

void System::openURL(const std::string& url) {
    if (!handableUrl(url)) {
        logWarn("not handing \"" + url +
                "\" to the system: only http, https, market and mailto addresses are opened");
        return;
    }
    // Recording does not depend on out_, so a run without a backend still shows through takeOpened
    // what would have been opened.
    if (recording_) opened_.push_back(url);
    if (out_) out_->openURL(url);
}

// The swap empties opened_, so each recorded URL is handed out once.
std::vector<std::string> System::takeOpened() {
    std::vector<std::string> r;
    r.swap(opened_);
    return r;
}

// Without a backend there is no scale to ask for, and the answer is false.
bool System::highResImages() const { return out_ && out_->displayScale() >= 1.8; }

int System::maxTextureSize() const { return out_ ? out_->maxTextureSize() : 2048; }

// Only sets a flag, which quitRequested reports; nothing is torn down here.
void System::quit() { quit_ = true; }

void System::keepAwake(bool on) {
    if (out_) out_->keepAwake(on);
}

// ---- files ----------------------------------------------------------------------------------

namespace {

std::string errnoText(int e) { return std::strerror(e); }

// "a" gives ".", "/a" gives "/" and "/x/a" gives "/x", so the result can be opened as a directory
// in each case.
std::string parentDir(const std::string& path) {
    auto pos = path.find_last_of('/');
    if (pos == std::string::npos) return ".";
    if (pos == 0) return "/";
    return path.substr(0, pos);
}

std::string baseName(const std::string& path) {
    auto pos = path.find_last_of('/');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

// Loops because write may accept fewer bytes than asked. err is set only on failure, and an
// interrupted call is repeated rather than reported.
bool writeAll(int fd, const std::string& data, int* err) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            *err = errno;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string defaultDocumentsDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/kormath";
    std::string home;
    // An empty HOME counts as unset. The password database is asked next, and the current
    // directory is the last resort.
    if (const char* h = std::getenv("HOME"); h && h[0]) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = ".";
    }
    return home + "/.local/share/kormath";
}

// The order is write, fsync, close, rename, fsync of the directory. Until the rename, fullPath
// still names the old content, so each earlier failure only has to delete the temporary file.
bool atomicWriteFile(const std::string& fullPath, const std::string& data, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    const std::string dir = parentDir(fullPath);
    // The temporary file sits beside the target because rename cannot cross filesystems.
    // isOwnTemporaryName recognises this exact pattern, so the two must change together.
    std::string tmpl = dir + "/." + baseName(fullPath) + ".tmp-XXXXXX";
    // mkostemp writes the chosen name over the X characters, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = mkostemp(buf.data(), O_CLOEXEC);  // O_CREAT | O_EXCL with a unique name
    if (fd < 0) return fail("cannot create a temporary file in " + dir + ": " + errnoText(errno));
    const std::string tmp(buf.data());
    // The callers build the message, errno text included, before this runs, so close and unlink
    // cannot change the reported cause.
    auto failAndClean = [&](const std::string& what, int fdToClose) {
        if (fdToClose >= 0) ::close(fdToClose);
        ::unlink(tmp.c_str());
        return fail(what);
    };
    int e = 0;
    if (!writeAll(fd, data, &e)) return failAndClean("cannot write " + tmp + ": " + errnoText(e), fd);
    if (::fsync(fd) != 0) return failAndClean("cannot flush " + tmp + ": " + errnoText(errno), fd);
    // From here on -1 is passed, since a descriptor must not be closed a second time after close
    // has been called on it.
    if (::close(fd) != 0) return failAndClean("cannot close " + tmp + ": " + errnoText(errno), -1);
    if (::rename(tmp.c_str(), fullPath.c_str()) != 0)
        return failAndClean("cannot replace " + fullPath + ": " + errnoText(errno), -1);
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place, so trouble with this step does not turn the result into
    // a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

Files::Files(std::string dir) : dir_(std::move(dir)) {}

// Works out and creates the folder on first use, which is why dir_ and made_ are mutable. made_ is
// set only on success, so after a failure each later call tries again and logs again; the path is
// returned either way.
const std::string& Files::documentsDir() const {
    if (dir_.empty()) dir_ = defaultDocumentsDir();
    if (!made_) {
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        if (ec)
            logError("cannot create the documents directory " + dir_ + ": " + ec.message());
        else
            made_ = true;
    }
    return dir_;
}

// Keeps names inside the documents folder: a slash could lead out of it, and a null byte would cut
// the name short at c_str. The other methods rely on this check before they call fullPath, which
// does none itself.
bool Files::validName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string Files::fullPath(const std::string& name) const { return documentsDir() + "/" + name; }

bool Files::exists(const std::string& name) const {
    if (!validName(name)) return false;
    struct stat st {};
    // stat follows symbolic links and accepts any kind of entry, so a directory counts as existing
    // here but not in isRegularFile.
    return ::stat(fullPath(name).c_str(), &st) == 0;
}

bool Files::isRegularFile(const std::string& name) const {
    if (!validName(name)) return false;
    struct stat st {};
    return ::stat(fullPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> Files::readWhole(const std::string& name, std::string* why) const {
    if (!validName(name)) {
        if (why)
            *why = "has a name that is refused";
        else
            logError("refusing to read the file name \"" + name + "\"");
        return std::nullopt;
    }
    const std::string path = fullPath(name);
    std::string reason;
    auto text = readFileLimited(path, kMaxJsonFileBytes, &reason);
    if (!text) {
        if (why)
            *why = reason;
        else if (reason != "does not exist")
            logError("cannot read " + path + ": it " + reason);
    }
    return text;
}

bool Files::writeWhole(const std::string& name, const std::string& data) const {
    if (!validName(name)) {
        logError("refusing to write the file name \"" + name + "\"");
        return false;
    }
    std::string err;
    if (!atomicWriteFile(fullPath(name), data, &err)) {
        logError("saving " + name + " failed: " + err + " (the previous content is kept)");
        return false;
    }
    return true;
}

// Returns the new name without its folder. The first try is "<name>.damaged-<stamp>", and when
// that is taken "-2", "-3" and so on up to "-999" are added.
std::string Files::moveAside(const std::string& name) const {
    if (!validName(name) || !exists(name)) return "";
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string from = fullPath(name);
    for (int n = 1; n < 1000; ++n) {
        std::string aside = name + ".damaged-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
        const std::string to = fullPath(aside);
        // link() never replaces an existing file, so an earlier damaged copy is never lost.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return aside;
        }
        // EEXIST means this name is taken, so the next number is tried; any other error leads to
        // the rename below.
        if (errno == EEXIST) continue;
        // Filesystems without hard links: check, then rename.
        struct stat st {};
        // rename would replace an existing file, so a name that is already present is skipped
        // first.
        if (::stat(to.c_str(), &st) == 0) continue;
        if (::rename(from.c_str(), to.c_str()) == 0) return aside;
        logError("cannot move " + from + " aside: " + errnoText(errno));
        return "";
    }
    logError("cannot move " + from + " aside: too many damaged copies");
    return "";
}

namespace {
// ".<record name>.tmp-" and the six characters mkostemp puts in place of XXXXXX.
bool isOwnTemporaryName(const std::string& n) {
    static const std::string kMark = ".tmp-";
    // The shortest match has a dot, a one-letter name, the five-character mark and six more
    // characters: 13 in all. This also keeps the subtraction below from wrapping.
    if (n.size() < 1 + 1 + kMark.size() + 6 || n[0] != '.') return false;
    const size_t mark = n.size() - 6 - kMark.size();
    if (n.compare(mark, kMark.size(), kMark) != 0) return false;
    for (size_t i = n.size() - 6; i < n.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(n[i]))) return false;
    // For ".a.tmp-Ab12Cd" mark is 2, so the part checked is "a".
    return Files::validName(n.substr(1, mark - 1));
}
}  // namespace

std::vector<std::string> Files::removeStaleTemporaries() const {
    std::vector<std::string> removed;
    std::error_code ec;
    // The error_code forms report trouble through ec instead of throwing; an unreadable folder
    // ends the loop with what was removed so far.
    for (std::filesystem::directory_iterator it(documentsDir(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (!isOwnTemporaryName(n)) continue;
        struct stat st {};
        // lstat looks at the entry itself, so a symbolic link with a matching name is left alone.
        if (::lstat(fullPath(n).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(fullPath(n).c_str()) == 0) removed.push_back(n);
    }
    return removed;
}

// out is changed only on Taken. The lock belongs to the opened descriptor, so a second take on the
// same folder gives HeldElsewhere even within one process.
FolderLock::Outcome FolderLock::take(const std::string& dir, std::unique_ptr<FolderLock>& out,
                                     std::string* why) {
    auto fail = [&](const std::string& what) {
        if (why) *why = what;
        return Outcome::Failed;
    };
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("cannot create " + dir + ": " + ec.message());
    // The folder itself is locked, so no lock file has to be made or cleaned up.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail("cannot open " + dir + ": " + errnoText(errno));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved before close, which may overwrite errno.
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return Outcome::HeldElsewhere;
        return fail("cannot lock " + dir + ": " + errnoText(e));
    }
    // The constructor is private, so make_unique cannot reach it. The new object now owns fd.
    out.reset(new FolderLock(fd));
    return Outcome::Taken;
}

// Closing the descriptor releases the lock.
FolderLock::~FolderLock() { ::close(fd_); }

bool Files::remove(const std::string& name) const {
    if (!validName(name)) return false;
    if (::unlink(fullPath(name).c_str()) == 0) return true;
    // A file that is already gone counts as removed; a refused name does not.
    return errno == ENOENT;
}

}  // namespace eng
