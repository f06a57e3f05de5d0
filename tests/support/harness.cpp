/*
 * Wires a headless backend, an engine and a script runner into one object that a test drives with
 * text commands. The constructor settles the save directory before it builds the engine on it, and
 * boot() then starts the game and fills the shell. Command text goes through execLines, which
 * passes it line by line to the runner and keeps the last dump; run, exec, tap and wait are thin
 * layers over it. Save helpers work directly on files in the save directory, so records can be
 * written before boot() or read back later. The static helpers filter a dump that was already
 * taken.
 */
#include "support/harness.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/shell.h"

#ifndef KORMATH_CONTENT_DIR
#define KORMATH_CONTENT_DIR ""
#endif

namespace test {

namespace fs = std::filesystem;

std::string makeTempDir(const std::string& prefix) {
    const char* t = std::getenv("TMPDIR");
    std::string base = (t && *t) ? t : "/tmp";
    std::string tmpl = base + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated copy
    // of the template.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary directory under " + base);
    return buf.data();
}

Harness::Harness(HarnessOptions opt) : opt_(std::move(opt)) {
    if (opt_.saveDir.empty()) {
        saveDir_ = makeTempDir();
        // Marks the directory as one the destructor may delete; a directory named in the options
        // is never removed.
        ownsSaveDir_ = true;
    } else {
        saveDir_ = opt_.saveDir;
        fs::create_directories(saveDir_);
    }
    eng::BackendOptions b;
    b.windowWidth = opt_.windowWidth;
    b.windowHeight = opt_.windowHeight;
    backend_ = eng::makeHeadlessBackend(b);
    eng::EngineConfig cfg;
    cfg.assetsDir = opt_.contentDir.empty() ? std::string(KORMATH_CONTENT_DIR) : opt_.contentDir;
    cfg.saveDir = saveDir_;
    cfg.seed = opt_.seed;
    // The backend must exist by now, because the engine and then the runner are constructed on it.
    engine_ = std::make_unique<eng::Engine>(cfg, *backend_);
    runner_ = std::make_unique<eng::ScriptRunner>(*engine_, *backend_, nullptr);
    if (opt_.boot) boot();
}

Harness::~Harness() {
    // Teardown runs from the runner back to the backend, the reverse of construction, and is done
    // before the directory is deleted so that nothing of the game is left using it.
    runner_.reset();
    shell_.reset();
    engine_.reset();
    backend_.reset();
    const char* keep = std::getenv("KORMATH_KEEP_SAVES");
    // An empty KORMATH_KEEP_SAVES or the value "0" counts as not set.
    if (ownsSaveDir_ && !opt_.keepSaveDir && !(keep && *keep && std::string(keep) != "0")) {
        // With an error code remove_all reports failure without throwing a filesystem error, so a
        // failed clean-up goes unnoticed.
        std::error_code ec;
        fs::remove_all(saveDir_, ec);
    }
}

void Harness::boot() {
    if (shell_) throw std::logic_error("Harness::boot called twice");
    shell_ = game::boot(*engine_);
}

game::Shell& Harness::shell() {
    if (!shell_) throw std::logic_error("Harness::shell before boot()");
    return *shell_;
}

std::optional<nlohmann::json> Harness::execLines(const std::string& lines) {
    std::istringstream in(lines);
    std::optional<nlohmann::json> last;
    for (std::string line; std::getline(in, line);) {
        ++lineNo_;
        if (ended_) continue;
        try {
            if (runner_->execute(line) == eng::ScriptRunner::Result::End) ended_ = true;
        } catch (const eng::ScriptError& x) {
            throw std::runtime_error("script line " + std::to_string(lineNo_) + " (\"" + line +
                                     "\"): " + x.what());
        }
        // The runner has executed the line by now, so lastDump() belongs to it. Only the first
        // four characters after the indentation are compared.
        auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 4, "dump") == 0) last = runner_->lastDump();
    }
    return last;
}

nlohmann::json Harness::run(const std::string& lines) {
    if (auto last = execLines(lines)) return *last;
    return dump();
}

void Harness::exec(const std::string& lines) { execLines(lines); }

nlohmann::json Harness::dump() { return engine_->dump(); }

void Harness::tap(double x, double y) {
    std::ostringstream s;
    // The default of 6 significant digits would turn 1234567 into 1.23457e+06; with 10 it stays
    // 1234567.
    s.precision(10);
    s << "tap " << x << " " << y;
    run(s.str() + "\n");
}

void Harness::tapCenter(const nlohmann::json& o) {
    tap(o.at("x").get<double>() + o.at("w").get<double>() / 2,
        o.at("y").get<double>() + o.at("h").get<double>() / 2);
}

void Harness::wait(double ms) {
    std::ostringstream s;
    s.precision(10);
    s << "wait " << ms;
    run(s.str() + "\n");
}

std::optional<std::string> Harness::readSaveText(const std::string& name) const {
    std::ifstream f(savePath(name), std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::optional<nlohmann::json> Harness::readSave(const std::string& name) const {
    auto t = readSaveText(name);
    if (!t) return std::nullopt;
    // With exceptions turned off, broken text gives a discarded value, which becomes nullopt below
    // just as a missing file does.
    auto j = nlohmann::json::parse(*t, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

void Harness::writeSave(const std::string& name, const nlohmann::json& j) { writeSaveText(name, j.dump()); }

void Harness::writeSaveText(const std::string& name, const std::string& raw) {
    std::string err;
    if (!eng::atomicWriteFile(savePath(name), raw, &err)) throw std::runtime_error("writeSave: " + err);
}

std::vector<std::string> Harness::saveFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A directory that cannot be opened gives an empty list. Subdirectories are listed by name as
    // well.
    for (const auto& e : fs::directory_iterator(saveDir_, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first because the subtraction would wrap around for a suffix longer than
    // the string.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

std::vector<nlohmann::json> Harness::objectsWithImage(const nlohmann::json& dump, const std::string& suffix) {
    std::vector<nlohmann::json> r;
    // A dump without "objects" counts as an empty list, and objects whose image is absent or not a
    // string are passed over.
    for (const auto& o : dump.value("objects", nlohmann::json::array()))
        if (o.contains("image") && o["image"].is_string() && endsWith(o["image"].get<std::string>(), suffix))
            r.push_back(o);
    return r;
}

std::vector<nlohmann::json> Harness::objectsWithText(const nlohmann::json& dump, const std::string& part) {
    std::vector<nlohmann::json> r;
    for (const auto& o : dump.value("objects", nlohmann::json::array()))
        if (o.contains("text") && o["text"].is_string() &&
            o["text"].get<std::string>().find(part) != std::string::npos)
            r.push_back(o);
    return r;
}

std::vector<nlohmann::json> Harness::soundsOf(const nlohmann::json& dump, const std::string& suffix) {
    std::vector<nlohmann::json> r;
    for (const auto& s : dump.value("sounds", nlohmann::json::array()))
        if (endsWith(s.value("file", std::string()), suffix)) r.push_back(s);
    return r;
}

}  // namespace test
