// Documents directory, atomic whole writes, reading and moving damaged files aside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/backend.h"
#include "engine/system.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { dir = test::makeTempDir("kormath-files-"); }
    // Gives the owner full rights back first, in case a test stopped while the directory was
    // read-only, since nothing can be deleted from a 0500 directory. Errors in the removal go to
    // ec and are not thrown.
    void TearDown() override {
        ::chmod(dir.c_str(), 0700);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Lists every entry, stray temporary files included, so comparing with a single name proves
    // nothing else was left behind. Sorted because the iterator gives no fixed order;
    // subdirectories are not entered.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir;
};

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    // Keeps the name pointer as it is, so the name must outlive the guard, as a literal does. The
    // value is copied, because a later setenv may invalidate what getenv returned.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    // No value means the variable was unset, which differs from set but empty: the first is unset
    // again, the second is restored as an empty string.
    std::optional<std::string> old_;
};

TEST_F(FilesTest, WriteReplacesWholeContentAndLeavesNoTemporaryFiles) {
    eng::Files f(dir);
    // The first content is far longer than the second, so a write over the old file without
    // cutting it would leave a tail of "a" after the 12 new characters.
    ASSERT_TRUE(f.writeWhole("kormathData", std::string(10000, 'a')));
    ASSERT_TRUE(f.writeWhole("kormathData", "{\"item\":[1]}"));
    EXPECT_EQ(f.readWhole("kormathData").value(), "{\"item\":[1]}");
    EXPECT_EQ(listing(), std::vector<std::string>{"kormathData"});
    EXPECT_TRUE(f.isRegularFile("kormathData"));
}

TEST_F(FilesTest, FailedWriteKeepsTheOldContent) {
    eng::Files f(dir);
    ASSERT_TRUE(f.writeWhole("gameSelect", "old"));

    // A file size limit makes the write fail half-way, as a full disk would.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process. When it is ignored, the write past the limit
    // returns an error that the code under test can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so that the limit and the signal handler are back in
    // place before an assertion can print or leave the test.
    const bool ok = f.writeWhole("gameSelect", std::string(100000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // The write logged its failure under the same limit: if standard error goes to a file already
    // past it, that logging failed and left the stream in a failed state for every later test.
    std::cerr.clear();

    EXPECT_FALSE(ok);
    EXPECT_EQ(f.readWhole("gameSelect").value(), "old");
    EXPECT_EQ(listing(), std::vector<std::string>{"gameSelect"});
}

TEST_F(FilesTest, WriteIntoReadOnlyDirectoryFailsCleanly) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    eng::Files f(dir);
    ASSERT_TRUE(f.writeWhole("isFirstAccess", "old"));
    // Mode 0500 forbids new entries but leaves the old file itself writable. Writing into that
    // file directly would succeed, so the expected failure also shows that new content goes
    // through a new entry.
    ASSERT_EQ(::chmod(dir.c_str(), 0500), 0);
    EXPECT_FALSE(f.writeWhole("isFirstAccess", "new"));
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(f.readWhole("isFirstAccess").value(), "old");
    EXPECT_EQ(listing(), std::vector<std::string>{"isFirstAccess"});
}

TEST_F(FilesTest, WriteOverADirectoryFailsAndCleansUp) {
    eng::Files f(dir);
    // A file cannot be renamed over a directory. The write has to give up, remove its own
    // temporary file and leave the directory with its content alone.
    fs::create_directories(dir + "/kormathData/inner");
    EXPECT_FALSE(f.writeWhole("kormathData", "x"));
    EXPECT_EQ(listing(), std::vector<std::string>{"kormathData"});
    EXPECT_TRUE(fs::is_directory(dir + "/kormathData/inner"));
}

TEST_F(FilesTest, ReadingWhatIsNotAReadableFileGivesNothing) {
    eng::Files f(dir);
    fs::create_directories(dir + "/adir");
    EXPECT_FALSE(f.readWhole("missing").has_value());
    EXPECT_FALSE(f.readWhole("adir").has_value());
    EXPECT_TRUE(f.exists("adir"));
    EXPECT_FALSE(f.isRegularFile("adir"));
    // An empty file is a successful read of "", unlike a missing file, which gives no value at
    // all.
    ASSERT_TRUE(f.writeWhole("empty", ""));
    EXPECT_EQ(f.readWhole("empty").value(), "");
}

TEST_F(FilesTest, NamesWithPathsAreRefused) {
    eng::Files f(dir);
    // The last name needs its length of 3: without it the string would end at the zero byte and
    // become "a", a valid name.
    for (const std::string& bad : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                                   std::string("../escape"), std::string("a\0b", 3)}) {
        SCOPED_TRACE("name \"" + bad + "\"");
        EXPECT_FALSE(eng::Files::validName(bad));
        EXPECT_FALSE(f.writeWhole(bad, "x"));
        EXPECT_FALSE(f.readWhole(bad).has_value());
        EXPECT_EQ(f.moveAside(bad), "");
    }
    // This is where "../escape" would have landed, outside the directory that listing() sees.
    EXPECT_FALSE(fs::exists(fs::path(dir).parent_path() / "escape"));
    EXPECT_TRUE(listing().empty());
}

TEST_F(FilesTest, MoveAsideKeepsEveryDamagedCopy) {
    eng::Files f(dir);
    ASSERT_TRUE(f.writeWhole("kormathData", "{broken 1"));
    const std::string first = f.moveAside("kormathData");
    ASSERT_TRUE(f.writeWhole("kormathData", "{broken 2"));
    // Both moves usually fall within the same second, so the time stamp alone cannot keep the
    // names apart; the second copy must not replace the first.
    const std::string second = f.moveAside("kormathData");

    ASSERT_NE(first, "");
    ASSERT_NE(second, "");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind("kormathData.damaged-", 0), 0u) << first;
    // <name>.damaged-YYYYmmdd-HHMMSS
    const std::string stamp = first.substr(std::string("kormathData.damaged-").size());
    // Eight digits of date, a hyphen and six digits of time make 15 characters, with the hyphen at
    // index 8.
    ASSERT_EQ(stamp.size(), 15u) << stamp;
    EXPECT_EQ(stamp[8], '-');
    EXPECT_FALSE(f.exists("kormathData"));
    EXPECT_EQ(f.readWhole(first).value(), "{broken 1");
    EXPECT_EQ(f.readWhole(second).value(), "{broken 2");
    EXPECT_EQ(f.moveAside("kormathData"), "");  // nothing left to move
}

TEST_F(FilesTest, DocumentsDirectoryIsCreatedOnFirstUse) {
    const std::string nested = dir + "/a/b/kormath";
    eng::Files f(nested);
    // Building Files with a path touches nothing on disk; the first write creates all the missing
    // levels.
    EXPECT_FALSE(fs::exists(nested));
    ASSERT_TRUE(f.writeWhole("gameSelect", "{}"));
    EXPECT_TRUE(fs::is_regular_file(nested + "/gameSelect"));
    EXPECT_EQ(f.fullPath("gameSelect"), nested + "/gameSelect");
}

TEST_F(FilesTest, DefaultDocumentsDirectoryFollowsXdgDataHome) {
    // Both variables are put back at the end. HOME points into the test directory, so the fallback
    // path does not depend on the user's real home.
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    ::setenv("HOME", (dir + "/home").c_str(), 1);

    ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    EXPECT_EQ(eng::defaultDocumentsDir(), dir + "/data/kormath");
    eng::Files f;
    EXPECT_EQ(f.documentsDir(), dir + "/data/kormath");
    // With the default directory no write is needed: it exists already at this point, unlike an
    // explicit path in the test above.
    EXPECT_TRUE(fs::is_directory(dir + "/data/kormath"));

    // Unset, empty or relative: ~/.local/share.
    for (const char* v : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        if (v)
            ::setenv("XDG_DATA_HOME", v, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(eng::defaultDocumentsDir(), dir + "/home/.local/share/kormath") << (v ? v : "(unset)");
    }
}

TEST_F(FilesTest, RemoveReportsWhetherTheFileIsGone) {
    eng::Files f(dir);
    ASSERT_TRUE(f.writeWhole("x", "1"));
    EXPECT_TRUE(f.remove("x"));
    EXPECT_FALSE(f.exists("x"));
    // True means that the file is not there afterwards, so removing a missing file also succeeds.
    EXPECT_TRUE(f.remove("x"));
}

// The window build hands links to xdg-open. Here a stand-in opener records the descriptors it got
// and its process id, then stays running: closing the window must not wait for it, and it must
// have inherited nothing of the game's open files.
TEST_F(FilesTest, ALinkOpenerInheritsNoFilesAndQuittingDoesNotWaitForIt) {
    EnvGuard path("PATH"), video("SDL_VIDEODRIVER"), audio("SDL_AUDIODRIVER");
    const std::string bin = dir + "/bin";
    fs::create_directories(bin);
    {
        std::ofstream o(bin + "/xdg-open");
        // Each result is written under a temporary name and then renamed, so the test cannot read
        // a half-written file. The pid comes last: once it exists, the descriptor list is
        // complete. The exec keeps the shell's process id for the sleep.
        o << "#!/bin/sh\nls /proc/$$/fd > \"" << dir << "/fds.tmp\"\n"
          << "mv \"" << dir << "/fds.tmp\" \"" << dir << "/fds\"\n"
          << "echo $$ > \"" << dir << "/pid.tmp\"; mv \"" << dir << "/pid.tmp\" \"" << dir << "/pid\"\n"
          << "exec sleep 20\n";
    }
    fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
    ::setenv("PATH", (bin + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")).c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);

    // A file the way a library opens it, without close-on-exec (as a font file is).
    const int opened = ::open((dir + "/font.ttf").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(opened, 0);
    // The copy made by dup2 has no close-on-exec flag, so a plain fork and exec would pass it on
    // to the opener.
    const int leaky = ::dup2(opened, 200);  // a number no shell uses for itself
    ::close(opened);
    ASSERT_EQ(leaky, 200);
    {
        auto b = eng::makeSdlBackend(eng::BackendOptions{});
        if (!b) {
            ::close(leaky);
            GTEST_SKIP() << "no SDL video driver \"dummy\"";
        }
        b->openURL("https://example.org/");
    }  // the window closes here
    ::close(leaky);
    // Waits at most 200 * 50 ms = 10 s, less than the opener's 20 s sleep, so it should still be
    // running when it is checked.
    for (int i = 0; i < 200 && !fs::exists(dir + "/pid"); ++i) ::usleep(50'000);
    ASSERT_TRUE(fs::exists(dir + "/pid")) << "the opener did not run";
    pid_t pid = 0;
    std::ifstream(dir + "/pid") >> pid;
    // Must hold before the kill calls below: with 0 they would signal the test's own process group
    // instead of the opener.
    ASSERT_GT(pid, 0);
    // Still running: closing the window did not wait for it to end.
    EXPECT_EQ(::kill(pid, 0), 0) << "the window waited for the opener to end";
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);

    std::ifstream fds(dir + "/fds");
    std::vector<std::string> got;
    for (std::string n; fds >> n;) got.push_back(n);
    EXPECT_EQ(std::count(got.begin(), got.end(), std::to_string(leaky)), 0)
        << "the opener inherited the descriptor " << leaky;
}

}  // namespace
