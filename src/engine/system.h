#pragma once
// System services and files.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class SystemOutput;  // backend side

class System {
public:
    explicit System(SystemOutput* out) : out_(out) {}
    // Hands a URL (web page, store link, mail) to the system: spawned as xdg-open URL, the URL as
    // one argument, never through a shell. Headless: only recorded. Failures are logged.
    void openURL(const std::string& url);
    std::vector<std::string> takeOpened();
    // Whether opened URLs are kept for takeOpened (on by default; off in the window build).
    void setRecording(bool on) {
        recording_ = on;
        if (!on) opened_.clear();
    }
    std::string platformName() const { return "Linux"; }
    bool highResImages() const;
    int maxTextureSize() const;
    void quit();  // ends the app at the end of the current frame
    bool quitRequested() const { return quit_; }
    void hideStatusBar() {}
    void keepAwake(bool on);

private:
    SystemOutput* out_;
    std::vector<std::string> opened_;
    bool quit_ = false;
    bool recording_ = true;
};

class SystemOutput {
public:
    virtual ~SystemOutput() = default;
    virtual void openURL(const std::string& url) = 0;  // the window backend spawns xdg-open
    virtual double displayScale() const = 0;           // window scale over the content area
    virtual int maxTextureSize() const = 0;
    virtual void keepAwake(bool on) = 0;
};

// Files in the documents directory. Names are plain record names (no directories): a name with
// "/" or "\0" or one of "." / ".." is refused.
class Files {
public:
    // dir "" = default ($XDG_DATA_HOME/kormath or ~/.local/share/kormath), created on first use.
    explicit Files(std::string dir = "");
    const std::string& documentsDir() const;
    bool exists(const std::string& name) const;
    bool isRegularFile(const std::string& name) const;
    // The whole file, refused before reading when it is larger than kMaxJsonFileBytes (no record
    // comes near it). With `why`, the reason for nothing goes there instead of the log.
    std::optional<std::string> readWhole(const std::string& name, std::string* why = nullptr) const;
    // Atomic: temporary file in the same directory, fsync, rename over the old one, fsync the
    // directory. Returns false (and logs why) on failure; the old content is then untouched.
    bool writeWhole(const std::string& name, const std::string& data) const;
    // Moves an unreadable file aside as "<name>.damaged-<time>"; returns the new name or "".
    std::string moveAside(const std::string& name) const;
    bool remove(const std::string& name) const;
    // Removes what a write cut short left behind: regular files named as writeWhole names its
    // temporary files (".<name>.tmp-XXXXXX"). Only call it while holding the folder's lock, or a
    // write of another running copy could lose its file. Returns the names removed.
    std::vector<std::string> removeStaleTemporaries() const;
    std::string fullPath(const std::string& name) const;
    static bool validName(const std::string& name);

private:
    mutable std::string dir_;
    mutable bool made_ = false;
};

// An advisory lock (flock) on a folder, held while the object lives, so that two copies of the game
// never play on one save folder. The descriptor is close-on-exec, so no child keeps it.
class FolderLock {
public:
    enum class Outcome { Taken, HeldElsewhere, Failed };
    // Creates the folder if needed and takes the lock without waiting. `why` gets the reason on
    // Failed (a folder that cannot be created or opened, a filesystem without locks).
    static Outcome take(const std::string& dir, std::unique_ptr<FolderLock>& out, std::string* why = nullptr);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

// Low-level helper, also used by tools: atomic whole-file write to a full path.
bool atomicWriteFile(const std::string& fullPath, const std::string& data, std::string* error = nullptr);

// The documents directory used when none is given: $XDG_DATA_HOME/kormath when XDG_DATA_HOME is an
// absolute path, else ~/.local/share/kormath. Not created here.
std::string defaultDocumentsDir();

}  // namespace eng
