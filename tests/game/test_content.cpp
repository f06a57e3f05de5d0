// The content pack: every picture and sound the game names is there, at the size it is shown at,
// and the four clue pictures are drawn from the lock solutions.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/sounds.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kPack = KORMATH_CONTENT_DIR;
const fs::path kSource = KORMATH_SOURCE_DIR;

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool packPresent() { return fs::exists(kPack / "settings.json"); }

#define REQUIRE_PACK() \
    if (!packPresent()) GTEST_SKIP() << "no content pack at " << kPack << " (built with content off)"

std::string at2x(const std::string& path) {
    auto dot = path.rfind('.');
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

struct Size {
    int w = 0, h = 0;
};

// Pixel size from the file header (PNG IHDR or the JPEG frame header).
std::optional<Size> imageSize(const fs::path& p) {
    std::string b = slurp(p);
    auto u8 = [&](size_t i) { return static_cast<uint8_t>(b[i]); };
    if (b.size() > 24 && b.compare(1, 3, "PNG") == 0) {
        auto be32 = [&](size_t i) {
            return (u8(i) << 24) | (u8(i + 1) << 16) | (u8(i + 2) << 8) | u8(i + 3);
        };
        return Size{static_cast<int>(be32(16)), static_cast<int>(be32(20))};
    }
    if (b.size() > 4 && u8(0) == 0xFF && u8(1) == 0xD8) {
        size_t i = 2;
        while (i + 9 < b.size()) {
            if (u8(i) != 0xFF) return std::nullopt;
            uint8_t m = u8(i + 1);
            size_t len = (u8(i + 2) << 8) | u8(i + 3);
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)
                return Size{(u8(i + 7) << 8) | u8(i + 8), (u8(i + 5) << 8) | u8(i + 6)};
            i += 2 + len;
        }
    }
    return std::nullopt;
}

struct Described {
    std::string path;
    double w = 480, h = 320;
    json entry;
};

// The content description: every written image with its logical size.
std::map<std::string, Described> description() {
    std::map<std::string, Described> out;
    for (auto& p : fs::recursive_directory_iterator(kSource / "content")) {
        if (p.path().extension() != ".json") continue;
        json j = json::parse(slurp(p.path()));
        if (j.is_object() && j.contains("images"))
            for (auto& e : j["images"]) {
                if (!e.contains("path")) continue;
                Described d;
                d.path = e["path"];
                if (e.contains("size")) d.w = e["size"][0], d.h = e["size"][1];
                d.entry = e;
                out[d.path] = d;
            }
        if (p.path().filename() == "otherApps.json")
            for (auto& a : j) {
                Described d;
                d.path = a["icon"];
                d.w = d.h = 40;
                out[d.path] = d;
            }
    }
    return out;
}

// First groups of every match of `lit` in the game's sources; comments may show example paths, so
// only code counts.
std::set<std::string> matchesInCode(const std::regex& lit) {
    std::set<std::string> out;
    for (auto& p : fs::recursive_directory_iterator(kSource / "src" / "game")) {
        auto ext = p.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::string text = std::regex_replace(slurp(p.path()), std::regex(R"((^|[^:])//[^\n]*)"), "$1");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), lit); it != std::sregex_iterator();
             ++it)
            out.insert((*it)[1].str());
    }
    return out;
}

// String literals that name a pack file or a family of them.
std::set<std::string> literalsInCode() {
    return matchesInCode(std::regex(R"re("((?:img|sound|spriteSheet|html)/[^"\\]*)")re"));
}

// Bare names of the game's own pictures ("item_oiler_open.png"), which the code puts under "img/tolvane/".
std::set<std::string> bareNamesInCode() {
    return matchesInCode(std::regex(R"re("((?:item|main|last)[A-Za-z0-9_@-]*\.(?:png|jpg))")re"));
}

bool isFile(const std::string& s) {
    for (const char* ext : {".png", ".jpg", ".wav", ".mp3", ".html", ".json"})
        if (s.size() > std::strlen(ext) &&
            s.compare(s.size() - std::strlen(ext), std::string::npos, ext) == 0)
            return true;
    return false;
}

TEST(ContentPack, EveryFileTheCodeNamesIsInThePack) {
    REQUIRE_PACK();
    auto lits = literalsInCode();
    ASSERT_FALSE(lits.empty()) << "no asset paths found in src/game - is the scan broken?";
    std::vector<std::string> packFiles;
    for (auto& p : fs::recursive_directory_iterator(kPack))
        if (p.is_regular_file()) packFiles.push_back(fs::relative(p.path(), kPack).generic_string());
    for (const auto& s : lits) {
        if (isFile(s)) {
            EXPECT_TRUE(fs::exists(kPack / s)) << "the code names \"" << s << "\", which the pack lacks";
            if (s.starts_with("img/") || s.starts_with("spriteSheet/")) {
                EXPECT_TRUE(fs::exists(kPack / at2x(s))) << "no @2x variant of \"" << s << "\"";
            }
        } else {
            // A prefix the code completes at run time ("img/suuji/suuji_" + digit + ".png").
            bool any = std::any_of(packFiles.begin(), packFiles.end(),
                                   [&](const std::string& f) { return f.starts_with(s); });
            EXPECT_TRUE(any) << "no file in the pack starts with \"" << s
                             << "\", which the code builds paths from";
        }
    }
}

TEST(ContentPack, EveryBarePictureNameTheCodeUsesIsInTheGamesFolder) {
    REQUIRE_PACK();
    for (const auto& name : bareNamesInCode()) {
        EXPECT_TRUE(fs::exists(kPack / "img/tolvane" / name))
            << "the code names \"" << name << "\", not in img/tolvane";
    }
}

TEST(ContentPack, EveryDescribedImageHasItsSizeAndADoubleSizeVariant) {
    REQUIRE_PACK();
    auto desc = description();
    ASSERT_GT(desc.size(), 350u);
    for (const auto& [path, d] : desc) {
        for (int scale : {1, 2}) {
            std::string file = scale == 1 ? path : at2x(path);
            auto sz = imageSize(kPack / file);
            if (!sz) {
                ADD_FAILURE() << file << " is missing or not a PNG/JPEG";
                continue;
            }
            // Within rounding: the logical size times the scale, give or take one pixel.
            EXPECT_LE(std::fabs(sz->w - d.w * scale), 1.0)
                << file << " is " << sz->w << " wide, shown at " << d.w;
            EXPECT_LE(std::fabs(sz->h - d.h * scale), 1.0)
                << file << " is " << sz->h << " high, shown at " << d.h;
        }
    }
}

// The mean brightness (0 to 1, the brightest channel of each pixel) of a picture of the pack.
std::optional<double> brightness(const fs::path& file) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return std::nullopt;
    double sum = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) sum += std::max({row[4 * x], row[4 * x + 1], row[4 * x + 2]}) / 255.0;
    }
    const double mean = sum / (static_cast<double>(s->w) * s->h);
    SDL_FreeSurface(s);
    return mean;
}

// An overlay that lies on another overlay (a lid on a bottle on the floor) is drawn on the whole
// scene beneath them, so it shows that scene and not a black square.
TEST(ContentPack, AnOverlayOnAnOverlayShowsTheSceneBeneath) {
    REQUIRE_PACK();
    auto desc = description();
    int chained = 0;
    for (const auto& [path, d] : desc) {
        if (!d.entry.contains("on")) continue;
        auto under = desc.find(d.entry["on"].get<std::string>());
        if (under == desc.end() || !under->second.entry.contains("on")) continue;
        ++chained;
        for (const std::string& file : {path, at2x(path)}) {
            auto b = brightness(kPack / file);
            ASSERT_TRUE(b) << file << ": " << IMG_GetError();
            EXPECT_GT(*b, 0.1) << file << " comes out dark: is it drawn on what lies beneath?";
        }
    }
    EXPECT_GT(chained, 0) << "no overlay lies on another one any more: this test checks nothing";
}

TEST(ContentPack, TheSpecFixedPicturesAreDescribed) {
    // A sample across the views, the items and the interface, with the sizes they are shown at.
    struct Case {
        const char* path;
        double w, h;
    } cases[] = {
        {"img/tolvane/main_a.jpg", 480, 320},
        {"img/tolvane/main_a_stone.jpg", 209.5, 57.5},
        {"img/tolvane/main_c_light_open.jpg", 168, 163.5},
        {"img/tolvane/main_e_window_window.png", 218.5, 218.5},
        {"img/tolvane/item_mini_penti.png", 48, 48},
        {"img/tolvane/item_oiler.png", 300, 200},
        {"img/tolvane/item_book_open1_angou.png", 330, 220},
        {"img/itemFrame_003_4848.png", 47.5, 47.5},
        {"img/back_002.png", 350, 233},
        {"img/cong_002.png", 400, 150},
        {"img/suuji/suuji_7.png", 50, 50},
        {"spriteSheet/spriteKirakira.png", 106, 106},
        {"img/tolvane/main_g_key_open.jpg", 427, 145.5},
        {"img/modoru_4848.png", 55, 55},
    };
    auto desc = description();
    for (const auto& c : cases) {
        auto it = desc.find(c.path);
        ASSERT_NE(it, desc.end()) << c.path << " is not described";
        EXPECT_DOUBLE_EQ(it->second.w, c.w) << c.path;
        EXPECT_DOUBLE_EQ(it->second.h, c.h) << c.path;
    }
}

bool hasClue(const json& shapes, const std::string& kind) {
    for (const auto& s : shapes)
        if (s.value("t", "") == "clue" && s.value("kind", "") == kind) return true;
    return false;
}

TEST(ContentPack, CluePicturesAreDrawnFromTheSolutions) {
    const std::pair<const char*, const char*> clues[] = {
        {"img/tolvane/main_b_flower_pot.jpg", "woodbox"},
        {"img/tolvane/main_d_mirror.jpg", "metalbox"},
        {"img/tolvane/item_book_open1_angou.png", "shelf1"},
        {"img/tolvane/item_book_open2_angou.png", "shelf2"},
        {"img/tolvane/main_g_floor_memo.jpg", "switchbox"},
    };
    auto desc = description();
    for (const auto& [path, kind] : clues) {
        auto it = desc.find(path);
        ASSERT_NE(it, desc.end()) << path << " is not described";
        EXPECT_TRUE(hasClue(it->second.entry.value("shapes", json::array()), kind))
            << path << " does not draw the " << kind << " code";
        if (packPresent()) {
            EXPECT_TRUE(fs::exists(kPack / path)) << path;
        }
    }
    // The plain spreads carry no code: the cigar butt reveals it.
    for (const char* plain : {"img/tolvane/item_book_open1.png", "img/tolvane/item_book_open2.png"}) {
        auto it = desc.find(plain);
        ASSERT_NE(it, desc.end()) << plain;
        EXPECT_FALSE(hasClue(it->second.entry.value("shapes", json::array()), "shelf1"));
        EXPECT_FALSE(hasClue(it->second.entry.value("shapes", json::array()), "shelf2"));
    }
}

TEST(ContentPack, EverySoundOfTheBankIsThereAndQuiet) {
    REQUIRE_PACK();
    std::map<std::string, std::string> seen;  // sample data -> the first file that has it
    for (const auto& e : game::kSoundTable) {
        std::string path(e.file);
        fs::path f = kPack / path;
        ASSERT_TRUE(fs::exists(f)) << path << " is missing";
        std::string b = slurp(f);
        // Two sounds of the bank must be told apart by ear, so no two files carry the same samples.
        if (b.size() > 44) {
            auto [it, fresh] = seen.emplace(b.substr(44), path);
            EXPECT_TRUE(fresh) << path << " sounds exactly like " << it->second;
        }
        if (path.ends_with(".mp3")) {
            ASSERT_GT(b.size(), 10000u) << path << " is too short to be the ending tune";
            bool id3 = b.compare(0, 3, "ID3") == 0;
            bool sync = static_cast<uint8_t>(b[0]) == 0xFF && (static_cast<uint8_t>(b[1]) & 0xE0) == 0xE0;
            EXPECT_TRUE(id3 || sync) << path << " is not an MP3 stream";
            continue;
        }
        ASSERT_GT(b.size(), 44u) << path;
        ASSERT_EQ(b.compare(0, 4, "RIFF"), 0) << path;
        ASSERT_EQ(b.compare(8, 4, "WAVE"), 0) << path;
        int peak = 0;
        for (size_t i = 44; i + 1 < b.size(); i += 2) {
            int16_t v =
                static_cast<int16_t>(static_cast<uint8_t>(b[i]) | (static_cast<uint8_t>(b[i + 1]) << 8));
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        EXPECT_GT(peak, 0) << path << " is silent";
        // Quiet enough not to startle: peak at most about -16 dBFS.
        EXPECT_LT(peak, 32767 * 0.16) << path << " is too loud";
    }
}

TEST(ContentPack, PagesAndSettingsAreThere) {
    REQUIRE_PACK();
    std::string page = slurp(kPack / "html/fluctAdBanner.html");
    EXPECT_NE(page.find("<html"), std::string::npos);
    json settings = json::parse(slurp(kPack / "settings.json"));
    for (const char* k : {"bbsServer", "adServer", "promotionUrl", "pcode", "packageId"}) {
        ASSERT_TRUE(settings.contains(k)) << k;
        EXPECT_EQ(settings[k], "") << k;
    }
    EXPECT_EQ(json::parse(slurp(kPack / "otherApps.json")).size(), 12u);
    auto small = imageSize(kPack / "spriteSheet/spriteKirakira.png");
    auto big = imageSize(kPack / "spriteSheet/spriteKirakira@2x.png");
    ASSERT_TRUE(small && big);
    // The three frames lie at (54, 2), (2, 54) and (2, 2), 50 x 50 each, doubled in the large sheet.
    EXPECT_GE(small->w, 104);
    EXPECT_GE(small->h, 104);
    EXPECT_EQ(big->w, small->w * 2);
    EXPECT_EQ(big->h, small->h * 2);
}

}  // namespace
