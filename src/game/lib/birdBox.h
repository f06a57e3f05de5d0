#pragma once
// Named JSON records in the documents directory, read and written whole or by key path
// ("item!3" = third entry of the list item; see the key-path rules in birdBox.cpp).
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/system.h"
#include "game/record.h"

namespace game {

// Raised for wrong use, with the store's fixed messages.
struct BirdBoxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class BirdBox {
public:
    explicit BirdBox(eng::Files& files) : files_(files) {}
    // Writes the record whole (atomically). `record` nullptr = missing parameter.
    void setFile(const std::string* fileName, const Json* record);
    void setFile(const std::string& fileName, const Json& record) { setFile(&fileName, &record); }
    void save(const std::string* fileName, const std::string* keyPath, const Json* value);
    void save(const std::string& fileName, const std::string& keyPath, const Json& value) {
        save(&fileName, &keyPath, &value);
    }
    // nullopt = nothing. A file that is not valid JSON, or over the size or nesting limits of
    // eng::readJsonFile, reads as nothing.
    std::optional<Json> getValue(const std::string* fileName, const std::string* keyPath = nullptr);
    std::optional<Json> getValue(const std::string& fileName) { return getValue(&fileName, nullptr); }
    std::optional<Json> getValue(const std::string& fileName, const std::string& keyPath) {
        return getValue(&fileName, &keyPath);
    }
    eng::Files& files() { return files_; }
    // Called once per run, the first time a record cannot be written (the reason is in the log);
    // later writes keep trying.
    void setFirstWriteFailureHandler(std::function<void(const std::string& fileName)> f) {
        onFirstWriteFailure_ = std::move(f);
    }

private:
    eng::Files& files_;
    std::function<void(const std::string&)> onFirstWriteFailure_;
    bool writeFailed_ = false;
};

}  // namespace game
