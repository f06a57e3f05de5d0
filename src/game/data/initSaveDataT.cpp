#include "game/data/initSaveDataT.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/jsonFile.h"
#include "game/data/names.h"
#include "game/lib/birdBox.h"

namespace game {

const std::vector<std::string>& kormathFieldNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n{"item"};
        for (int f = 0; f < kFieldCount; ++f)
            if (inInitialRecord(static_cast<Field>(f))) n.emplace_back(fieldName(static_cast<Field>(f)));
        return n;
    }();
    return names;
}

const Json& initialKormathData() {
    static const Json rec = [] {
        Json r = Json::object();
        for (const auto& name : kormathFieldNames()) r[name] = 0;
        r["item"] = Json(std::vector<int>(35, 0));
        return r;
    }();
    return rec;
}

const Json& initialGameSelect() {
    static const Json rec = {{"game", 1}, {"sorvel_clear", 0}, {"mirrash_clear", 0}};
    return rec;
}

void init(BirdBox& b) {
    b.setFile("isFirstAccess", Json::object());
    b.setFile("gameSelect", initialGameSelect());
    b.setFile("kormathData", initialKormathData());
}

void kormathInit(BirdBox& b) { b.setFile("kormathData", initialKormathData()); }

namespace {

bool isEmptyRecord(const Json& j) { return (j.is_object() || j.is_array()) && j.empty(); }

// A record file that exists but cannot be read as JSON (or is no regular file, or is over the size
// or nesting limits) is kept aside under a new name before the initial records replace it.
void keepAsideIfUnreadable(eng::Files& files, const std::string& name, bool mustBeObject) {
    if (!files.exists(name)) return;
    std::string why;
    if (!files.isRegularFile(name)) {
        why = "is not a regular file";
    } else if (auto text = files.readWhole(name, &why); !text) {
        // why says it
    } else if (auto j = eng::parseJsonLimited(*text, &why); !j) {
        // why says it
    } else if (mustBeObject && !j->is_object() && !isEmptyRecord(*j)) {
        why = "does not hold a record";
    } else {
        return;
    }
    std::string aside = files.moveAside(name);
    if (!aside.empty())
        eng::logWarn("save record " + name + " " + why + "; kept it as " + aside + " and starting afresh");
    else
        eng::logWarn("save record " + name + " " + why + " and could not be moved aside");
}

enum class Kept { NothingToKeep, Copied, CopyFailed };

// When a marker record is lost, start-up writes every record afresh. A game in progress is copied
// beside it first ("kormathData.replaced-<time>"), so the progress is never lost without a trace.
Kept keepProgressAside(eng::Files& files, const std::optional<Json>& stage) {
    if (!stage || !stage->is_object() || stage->empty() || *stage == initialKormathData())
        return Kept::NothingToKeep;
    auto text = files.readWhole("kormathData");
    if (!text) return Kept::CopyFailed;
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    for (int n = 1; n < 1000; ++n) {
        std::string copy =
            std::string("kormathData.replaced-") + stamp + (n > 1 ? "-" + std::to_string(n) : "");
        if (files.exists(copy)) continue;
        if (!files.writeWhole(copy, *text)) return Kept::CopyFailed;
        eng::logWarn("save records incomplete; the game in progress was kept as " + copy +
                     " before starting afresh");
        return Kept::Copied;
    }
    return Kept::CopyFailed;
}

}  // namespace

void ensureSaveRecords(BirdBox& b) {
    // What a save cut short left behind (the folder is ours alone while the game runs).
    for (const auto& n : b.files().removeStaleTemporaries())
        eng::logWarn("removed " + n + ", left by a save that was cut short");

    keepAsideIfUnreadable(b.files(), "isFirstAccess", false);
    keepAsideIfUnreadable(b.files(), "gameSelect", false);
    keepAsideIfUnreadable(b.files(), "kormathData", true);

    auto first = b.getValue("isFirstAccess");
    auto select = b.getValue("gameSelect");
    auto stage = b.getValue("kormathData");
    if (!first || !select || !stage || isEmptyRecord(*select) || isEmptyRecord(*stage)) {
        if (keepProgressAside(b.files(), stage) == Kept::CopyFailed) {
            // Without a copy the game in progress is not replaced: only the marker records are
            // written, and the next launch continues the game.
            eng::logWarn(
                "save records incomplete, but the game in progress in kormathData could not be "
                "copied aside; it is kept as it is");
            b.setFile("isFirstAccess", Json::object());
            b.setFile("gameSelect", initialGameSelect());
            return;
        }
        init(b);
    }
}

}  // namespace game
