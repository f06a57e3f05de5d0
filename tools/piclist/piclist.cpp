// kormath-piclist: writes the C++ header that names every picture of the stage description with the
// rectangle it is shown at (logical points): game::pic::<name>{path, x, y, w, h}.
//
// Usage: kormath-piclist --out <header> <description.json>...
//
// A picture is every image entry with a "path" (virtual entries, with only a "name", are left out). Its
// size is its "size", or the whole screen (480 x 320). Its top-left corner is its "at", or (0, 0). For an
// overlay drawn "on" another picture, "at" is in the coordinates that picture's shapes are drawn in,
// which are the stage's; for a cut-out ("crop"), "at" is within the picture it is cut from, so that
// picture's own corner is added. The name is the file name without folder and extension, every character
// outside [A-Za-z0-9_] turned into '_'; pictures whose names would clash are named by their folders and file
// name as well, then by their extension too.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Picture {
    std::string path;
    double x = 0, y = 0, w = 480, h = 320;
};

// Every character that may not stand in an identifier becomes '_'.
std::string identifier(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) c = '_';
    if (out.empty() || std::isdigit(static_cast<unsigned char>(out[0]))) out = "p_" + out;
    return out;
}

std::string withoutExtension(const std::string& path) {
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

std::string fileName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name of a picture at a level of detail: 0 the file name, 1 with its folders, 2 with its
// extension as well.
std::string nameAt(const std::string& path, int level) {
    if (level == 0) return identifier(fileName(withoutExtension(path)));
    if (level == 1) return identifier(withoutExtension(path));
    return identifier(path);
}

double number(const json& e, const char* key, size_t i, const std::string& id) {
    const json& a = e.at(key);
    if (!a.is_array() || a.size() < 2 || !a[i].is_number())
        throw Error("\"" + id + "\": \"" + key + "\" must be [number, number]");
    return a[i].get<double>();
}

class Description {
public:
    void read(const std::string& file) {
        std::ifstream in(file);
        if (!in) throw Error("cannot read " + file);
        json j;
        try {
            j = json::parse(in);
        } catch (const std::exception& e) {
            throw Error(file + ": " + e.what());
        }
        if (!j.is_object() || !j.contains("images")) return;
        for (const auto& e : j["images"]) {
            std::string id = e.contains("path") ? e["path"].get<std::string>() : e.value("name", "");
            if (id.empty()) throw Error(file + ": an image entry has neither \"path\" nor \"name\"");
            if (!entries_.emplace(id, e).second) throw Error(file + ": \"" + id + "\" is described twice");
            if (e.contains("path")) order_.push_back(id);
        }
    }

    std::vector<Picture> pictures() const {
        std::vector<Picture> out;
        for (const auto& id : order_) {
            const json& e = entries_.at(id);
            Picture p;
            p.path = id;
            if (e.contains("size")) p.w = number(e, "size", 0, id), p.h = number(e, "size", 1, id);
            auto [x, y] = corner(e, id, 0);
            p.x = x, p.y = y;
            out.push_back(p);
        }
        return out;
    }

private:
    // Where the entry's top-left corner lies on the stage.
    std::pair<double, double> corner(const json& e, const std::string& id, int depth) const {
        if (!e.contains("at")) return {0, 0};
        if (depth > 16) throw Error("\"" + id + "\": \"crop\" entries form a loop");
        double x = number(e, "at", 0, id), y = number(e, "at", 1, id);
        if (e.contains("crop")) {
            std::string src = e["crop"].get<std::string>();
            auto it = entries_.find(src);
            if (it == entries_.end())
                throw Error("\"" + id + "\" is cut from \"" + src + "\", which is not described");
            auto [sx, sy] = corner(it->second, src, depth + 1);
            x += sx, y += sy;
        }
        return {x, y};
    }

    std::map<std::string, json> entries_;
    std::vector<std::string> order_;
};

// 31 -> "31", 100.5 -> "100.5": the shortest text that reads back as the same double.
std::string number(double v) {
    if (std::fabs(v) < 1e15 && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
    return json(v).dump();
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Names for all pictures; a clash is settled by naming the clashing pictures in more detail.
std::vector<std::string> names(const std::vector<Picture>& pics) {
    std::vector<int> level(pics.size(), 0);
    for (int round = 0; round < 3; ++round) {
        std::map<std::string, std::vector<size_t>> byName;
        for (size_t i = 0; i < pics.size(); ++i) byName[nameAt(pics[i].path, level[i])].push_back(i);
        bool clash = false;
        for (const auto& [name, which] : byName)
            if (which.size() > 1) {
                if (round == 2)
                    throw Error("pictures " + pics[which[0]].path + " and " + pics[which[1]].path +
                                " would both be named " + name + "; rename one of the files");
                for (size_t i : which) level[i] = round + 1;
                clash = true;
            }
        if (!clash) break;
    }
    std::vector<std::string> out;
    for (size_t i = 0; i < pics.size(); ++i) out.push_back(nameAt(pics[i].path, level[i]));
    return out;
}

std::string header(const std::vector<Picture>& pics) {
    auto ids = names(pics);
    std::ostringstream o;
    o << "// generated from content/*.json; do not edit\n"
      << "#pragma once\n"
      << "#include \"game/picture.h\"\n"
      << "namespace game::pic {\n";
    for (size_t i = 0; i < pics.size(); ++i) {
        const Picture& p = pics[i];
        o << "inline constexpr Picture " << ids[i] << "{" << quoted(p.path) << ", " << number(p.x) << ", "
          << number(p.y) << ", " << number(p.w) << ", " << number(p.h) << "};\n";
    }
    o << "}\n";
    return o.str();
}

int run(int argc, char** argv) {
    std::string out;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out") {
            if (i + 1 >= argc) throw Error("--out needs a file");
            out = argv[++i];
        } else {
            inputs.push_back(a);
        }
    }
    if (out.empty() || inputs.empty()) throw Error("usage: kormath-piclist --out HEADER DESCRIPTION.json...");
    Description d;
    for (const auto& f : inputs) d.read(f);
    std::string text = header(d.pictures());
    // Written beside and moved into place, so a failed run leaves no half header behind.
    std::string tmp = out + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary);
        o << text;
        if (!o) throw Error("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), out.c_str()) != 0) throw Error("cannot replace " + out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "piclist: " << e.what() << "\n";
        return 1;
    }
}
