// Key paths: up to three components separated by "!" ("item!3", "a!b!c"); everything after the
// second "!" belongs to the third component. A component whose first character is 1..9 is a number
// (a position in a list, counted from 1); one that starts otherwise ("0", "05", "x1") is a text key;
// one that starts with 1..9 but is no number ("1a") is no key at all and finds nothing.
#include "game/lib/birdBox.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <variant>
#include <vector>

#include "engine/engine.h"
#include "engine/jsonFile.h"

namespace game {

namespace {

struct NoKey {};
using Key = std::variant<NoKey, std::string, double>;

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t first = path.find('!');
    if (first == std::string::npos) return {path};
    parts.push_back(path.substr(0, first));
    size_t second = path.find('!', first + 1);
    if (second == std::string::npos) {
        parts.push_back(path.substr(first + 1));
    } else {
        parts.push_back(path.substr(first + 1, second - first - 1));
        parts.push_back(path.substr(second + 1));
    }
    return parts;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

Key convert(const std::string& c) {
    if (c.empty() || c[0] < '1' || c[0] > '9') return c;
    // The whole component must be a decimal number (trailing blanks allowed, as the usual text to
    // number conversion does).
    const char* begin = c.c_str();
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(begin, &end);
    if (end == begin) return NoKey{};
    while (*end && isSpace(*end)) ++end;
    if (static_cast<size_t>(end - begin) != c.size()) return NoKey{};
    // strtod also reads hexadecimal and "inf"; neither can start with 1..9 except "1x..." forms,
    // which have no digits after the x in a decimal reading: refuse anything but plain decimals.
    for (char ch : c)
        if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == 'e' || ch == 'E' ||
              ch == '+' || ch == '-' || isSpace(ch)))
            return NoKey{};
    return d;
}

bool isTable(const Json& v) { return v.is_object() || v.is_array(); }

// The value under key in a record or list; nullptr when there is nothing (JSON null is nothing).
Json* lookup(Json& t, const Key& k) {
    Json* found = nullptr;
    if (t.is_object()) {
        if (auto* s = std::get_if<std::string>(&k)) {
            auto it = t.find(*s);
            if (it != t.end()) found = &*it;
        }
    } else if (t.is_array()) {
        if (auto* d = std::get_if<double>(&k)) {
            if (*d >= 1 && *d == std::floor(*d) && *d <= static_cast<double>(t.size()))
                found = &t[static_cast<size_t>(*d) - 1];
        }
    }
    if (found && found->is_null()) return nullptr;
    return found;
}

std::string dumpJson(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string argText(const std::string* s) { return s ? *s : "nil"; }
std::string argText(const Json* v) {
    if (!v || v->is_null()) return "nil";
    if (v->is_string()) return v->get<std::string>();
    return dumpJson(*v);
}

std::optional<Json> readRecord(eng::Files& files, const std::string& name) {
    if (!files.isRegularFile(name)) return std::nullopt;
    std::string why;
    auto text = files.readWhole(name, &why);
    if (!text) return std::nullopt;
    return eng::parseJsonLimited(*text, &why);
}

}  // namespace

void BirdBox::setFile(const std::string* fileName, const Json* record) {
    if (!fileName || !record) throw BirdBoxError("birdBox: No Parameter!!");
    if (!isTable(*record)) throw BirdBoxError("birdBox: Parameter is no Table data!!");
    if (!files_.writeWhole(*fileName, dumpJson(*record))) {
        eng::logError("birdBox: the record " + *fileName + " could not be written; the old file is kept");
        if (!writeFailed_ && onFirstWriteFailure_) {
            writeFailed_ = true;
            onFirstWriteFailure_(*fileName);
        }
    }
}

void BirdBox::save(const std::string* fileName, const std::string* keyPath, const Json* value) {
    if (!fileName || !keyPath || !value || value->is_null())
        throw BirdBoxError("birdBox.save:Error fileName:" + argText(fileName) + " rawKey " +
                           argText(keyPath) + " rawValue " + argText(value));
    if (!files_.exists(*fileName)) throw BirdBoxError("birdBox.save: " + *fileName + " is not Found!!");

    auto parts = splitPath(*keyPath);
    Key k1 = convert(parts[0]);
    auto rec = readRecord(files_, *fileName);
    if (!rec) throw BirdBoxError("birdBox.save: " + *fileName + " is not valid JSON!!");

    Json* v1 = lookup(*rec, k1);
    if (!v1) throw BirdBoxError("birdBox.save: Key is Nothing!");

    if (parts.size() > 1 && isTable(*v1)) {
        Key k2 = convert(parts[1]);
        Json* v2 = lookup(*v1, k2);
        if (parts.size() == 3) {
            Key k3 = convert(parts[2]);
            Json* v3 = (v2 && isTable(*v2)) ? lookup(*v2, k3) : nullptr;
            if (!v3) throw BirdBoxError("birdBox.save: element is nil");
            *v3 = *value;
        } else {
            if (!v2) throw BirdBoxError("birdBox.save: element is nil");
            *v2 = *value;
        }
        setFile(*fileName, *rec);
        return;
    }
    if (parts.size() == 1 && !isTable(*v1)) {
        *v1 = *value;
        setFile(*fileName, *rec);
        return;
    }
    // A plain key naming a record or list, or a longer path through a plain value: only a record
    // or list replaces the value under the first component.
    if (isTable(*value)) {
        *v1 = *value;
        setFile(*fileName, *rec);
    }
}

std::optional<Json> BirdBox::getValue(const std::string* fileName, const std::string* keyPath) {
    if (!fileName) throw BirdBoxError("birdBox.getValue: No Parameter!!");
    if (!eng::Files::validName(*fileName)) return std::nullopt;
    auto rec = readRecord(files_, *fileName);
    if (!rec) return std::nullopt;
    if (!keyPath) return rec;

    auto parts = splitPath(*keyPath);
    Json* v1 = lookup(*rec, convert(parts[0]));
    if (!v1) return std::nullopt;
    if (!isTable(*v1)) return *v1;

    Json* v2 = parts.size() > 1 ? lookup(*v1, convert(parts[1])) : nullptr;
    if (!v2) return *v1;
    if (parts.size() == 3) {
        if (!isTable(*v2)) return std::nullopt;
        Json* v3 = lookup(*v2, convert(parts[2]));
        if (!v3) return std::nullopt;
        return *v3;
    }
    return *v2;
}

}  // namespace game
