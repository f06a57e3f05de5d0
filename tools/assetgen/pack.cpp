/*
 * Turns the loaded description into a list of jobs, one per output picture or sound, and runs them
 * on several threads. Pictures come from the shared renderer, sounds from recipes merged out of
 * general rules and per-file entries. Plain files are written directly while the list is built, so
 * a failure there throws before a job has started, whereas job failures are gathered, printed and
 * turned into exit code 1.
 */
#include "pack.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "description.h"
#include "error.h"
#include "fonts.h"
#include "game/sounds.h"
#include "imagefile.h"
#include "pool.h"
#include "render.h"
#include "synth.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace assetgen {

namespace {

// Seeds each sound's variation from its file name.
uint32_t hash(const std::string& s) {
    // 32-bit FNV-1a, relying on unsigned wrap-around. Unlike std::hash it is fully specified, so a
    // path gives the same seed on every platform.
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

// The recipe of a sound file: the first rule whose "match" is in its path, updated by its own entry.
json soundRecipe(const Description& d, const std::string& path) {
    json recipe = json::object();
    for (const auto& r : d.soundRules)
        if (path.find(r.at("match").get<std::string>()) != std::string::npos) {
            recipe = r;
            break;
        }
    // Keys of the file's own entry replace those of the rule and the rest of the rule stays: a
    // rule with peakDb -18 and an entry with peakDb -12 give -12.
    if (d.soundFiles.contains(path)) recipe.update(d.soundFiles[path]);
    return recipe;
}

void writeFile(const Description& d, const json& f, const fs::path& outDir) {
    fs::path file = outDir / f.at("path").get<std::string>();
    fs::create_directories(file.parent_path());
    if (f.contains("copy")) {
        fs::path src = d.dir / f["copy"].get<std::string>();
        if (!fs::exists(src)) throw Error("file to copy " + src.string() + " does not exist");
        fs::copy_file(src, file, fs::copy_options::overwrite_existing);
    } else {
        std::ofstream out(file, std::ios::binary);
        if (f.contains("json"))
            out << f["json"].dump(2) << "\n";
        else
            out << f.at("text").get<std::string>();
        // Checked after writing, so it catches a failed open as well as a failed write.
        if (!out) throw Error("cannot write " + file.string());
    }
}

}  // namespace

int writePack(const PackOptions& o) {
    Description d = load(o.contentDir);
    if (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0) throw Error(std::string("SDL_image: ") + IMG_GetError());
    Fonts fonts;
    Renderer renderer(d, fonts);

    // The jobs refer to renderer and d, which must therefore outlive runJobs.
    std::vector<Job> jobs;
    int images = 0;
    for (const auto& id : d.order) {
        const json& e = d.images[id];
        // "path" is tested for presence; the output name is built from the id.
        if (!e.contains("path")) continue;
        if (!o.only.empty() && id.find(o.only) == std::string::npos) continue;
        ++images;
        for (int scale : {1, 2}) {
            fs::path file = o.outDir / (scale == 1 ? id : at2x(id));
            // id, scale and file are captured by value because the job runs after this loop has
            // ended.
            jobs.push_back({[&renderer, id, scale, file] { savePicture(*renderer.get(id, scale), file); },
                            file.string()});
        }
    }
    int sounds = 0;
    if (o.only.empty()) {
        for (const auto& entry : game::kSoundTable) {
            std::string path(entry.file);
            if (path.ends_with(".mp3")) continue;  // the tune, encoded by the build
            ++sounds;
            json recipe = soundRecipe(d, path);
            fs::path file = o.outDir / path;
            jobs.push_back({[recipe, file, path] {
                                fs::create_directories(file.parent_path());
                                writeWav(file.string(), synthEffect(recipe, hash(path)),
                                         recipe.value("peakDb", -18.0));
                            },
                            file.string()});
        }
        if (!o.tuneWav.empty()) {
            fs::path tuneWav = o.tuneWav;
            jobs.push_back({[&d, tuneWav] {
                                fs::create_directories(tuneWav.parent_path());
                                writeWav(tuneWav.string(), synthTune(d.tune), d.tune.value("peakDb", -14.0));
                            },
                            tuneWav.string()});
        }
        for (const auto& f : d.files) writeFile(d, f, o.outDir);
    }

    // hardware_concurrency() may return 0 when the count is unknown; the minimum of 2 covers that
    // too.
    unsigned threads = o.threads != 0 ? o.threads : std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::string> errors = runJobs(jobs, threads);
    for (const auto& e : errors) std::cerr << "assetgen: " << e << "\n";
    if (!errors.empty()) return 1;
    std::cout << "assetgen: " << images << " images (" << images * 2 << " files with @2x), " << sounds
              << " sounds written to " << o.outDir.string() << "\n";
    IMG_Quit();
    return 0;
}

}  // namespace assetgen
