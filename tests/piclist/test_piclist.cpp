// The stage pictures' list: rectangles as the generator places overlays and cut-outs, names that never
// clash, and the errors a broken description gives. The generated list of the real content is compiled
// here too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/pictures.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class PiclistTest : public ::testing::Test {
protected:
    fs::path dir =
        fs::temp_directory_path() / ("piclist-test-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool on the given description files; returns its exit code.
    int run(const std::vector<std::string>& jsons) {
        std::string cmd = std::string(KORMATH_PICLIST) + " --out " + (dir / "pictures.h").string();
        for (size_t i = 0; i < jsons.size(); ++i) {
            fs::path f = dir / ("d" + std::to_string(i) + ".json");
            std::ofstream(f) << jsons[i];
            cmd += " " + f.string();
        }
        cmd += " 2>" + (dir / "err.txt").string();
        return std::system(cmd.c_str());
    }
    std::string header() { return readAll(dir / "pictures.h"); }
    std::string errors() { return readAll(dir / "err.txt"); }
};

TEST_F(PiclistTest, RectanglesAreWhereThePicturesAreDrawn) {
    ASSERT_EQ(run({R"({"images": [
        {"path": "img/a/bg.jpg", "shapes": []},
        {"name": "v", "size": [480, 320]},
        {"name": "small", "size": [100, 100]},
        {"path": "img/a/ov.png", "size": [10.5, 20], "at": [100.25, 31], "on": "img/a/bg.jpg"},
        {"path": "img/a/ov2.png", "size": [5, 5], "at": [101, 32], "on": "img/a/ov.png"},
        {"path": "img/a/cut.png", "size": [30, 40], "at": [1, 2], "crop": "img/a/bg.jpg"}
    ]})",
                   R"({"images": [
        {"path": "img/a/cut2.png", "size": [2, 3], "at": [1, 1.5], "crop": "img/a/ov.png"},
        {"path": "img/b/part.png", "size": [50, 42]},
        {"path": "img/a/based.png", "base": "v", "shapes": []},
        {"path": "img/a/onsmall.png", "base": "small"}
    ]})"}),
              0)
        << errors();
    EXPECT_EQ(header(),
              "// generated from content/*.json; do not edit\n"
              "#pragma once\n"
              "#include \"game/picture.h\"\n"
              "namespace game::pic {\n"
              "inline constexpr Picture bg{\"img/a/bg.jpg\", 0, 0, 480, 320};\n"
              // An overlay's corner is in the stage's coordinates, where its shapes are drawn, also when it
              // lies on another overlay.
              "inline constexpr Picture ov{\"img/a/ov.png\", 100.25, 31, 10.5, 20};\n"
              "inline constexpr Picture ov2{\"img/a/ov2.png\", 101, 32, 5, 5};\n"
              "inline constexpr Picture cut{\"img/a/cut.png\", 1, 2, 30, 40};\n"
              // A cut-out's corner is within the picture it is cut from.
              "inline constexpr Picture cut2{\"img/a/cut2.png\", 101.25, 32.5, 2, 3};\n"
              "inline constexpr Picture part{\"img/b/part.png\", 0, 0, 50, 42};\n"
              // A picture is drawn at its own size; its base does not lend it one.
              "inline constexpr Picture based{\"img/a/based.png\", 0, 0, 480, 320};\n"
              "inline constexpr Picture onsmall{\"img/a/onsmall.png\", 0, 0, 480, 320};\n"
              "}\n");
}

TEST_F(PiclistTest, ClashingNamesTakeTheirFoldersThenTheirExtension) {
    ASSERT_EQ(run({R"({"images": [
        {"path": "img/a/x.png"}, {"path": "img/a/x.jpg"},
        {"path": "img/b/y-1.png"}, {"path": "img/c/y-1.png"},
        {"path": "img/d/9lives.png"}, {"path": "top.png"}
    ]})"}),
              0)
        << errors();
    std::string h = header();
    for (const char* name : {"Picture img_a_x_png{", "Picture img_a_x_jpg{", "Picture img_b_y_1{",
                             "Picture img_c_y_1{", "Picture p_9lives{", "Picture top{"})
        EXPECT_NE(h.find(name), std::string::npos) << name << " in\n" << h;
}

TEST_F(PiclistTest, BrokenDescriptionsFailWithTheReason) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"images": [{"path": "a.png", "size": [1, 1], "at": [0, 0], "crop": "nowhere"}]})",
         "\"a.png\" is cut from \"nowhere\", which is not described"},
        {R"({"images": [{"path": "a.png"}, {"path": "a.png"}]})", "\"a.png\" is described twice"},
        {R"({"images": [{"path": "a.png", "size": [1, 1], "at": ["x", 0], "on": "b"}]})",
         "\"a.png\": \"at\" must be [number, number]"},
        {R"({"images": [{"path": "a-b.png"}, {"path": "a_b.png"}]})", "would both be named a_b_png"},
        {R"({"images": [)", "d0.json"},
    };
    for (const auto& c : cases) {
        fs::remove(dir / "pictures.h");
        EXPECT_NE(run({c.json}), 0) << c.json;
        EXPECT_NE(errors().find(c.error), std::string::npos) << c.json << "\n" << errors();
        EXPECT_FALSE(fs::exists(dir / "pictures.h")) << c.json;
    }
}

// The list made from the real content compiles, names each file once and keeps every picture on the
// screen.
TEST(PiclistContent, EveryPictureIsListedOnceAndLiesOnTheScreen) {
    static_assert(game::pic::main_a.w == 480 && game::pic::main_a.h == 320);
    std::istringstream lines(readAll(KORMATH_PICTURES_HEADER));
    const std::regex row(
        R"re(inline constexpr Picture (\w+)\{"([^"]+)", ([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\};)re");
    std::set<std::string> paths;
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        EXPECT_TRUE(paths.insert(m[2]).second) << line;
        double x = std::stod(m[3]), y = std::stod(m[4]), w = std::stod(m[5]), h = std::stod(m[6]);
        EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= 480 && y + h <= 320) << line;
    }
    EXPECT_GT(paths.size(), 100u);
}

}  // namespace
