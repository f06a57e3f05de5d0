#pragma once
// JSON files the game reads (save records, settings, content data) are refused whole, before any
// parsing, when they are larger or nested deeper than any real one could be: a hostile or damaged
// file then costs neither the memory of its size nor a stack overflow in the code that walks it.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace eng {

constexpr size_t kMaxJsonFileBytes = 1u << 20;  // 1 MB; a full save record is under 2 KB
constexpr int kMaxJsonDepth = 64;               // a save record is 2 levels deep

// `text` as one JSON document, or nullopt with the reason in *why ("is not valid JSON", "is nested
// deeper than 64 levels"). The depth is checked on the text before the parser sees it.
std::optional<nlohmann::json> parseJsonLimited(const std::string& text, std::string* why = nullptr,
                                               int maxDepth = kMaxJsonDepth);

// The depth of the deepest array or object in `text` (strings skipped); stops counting once it
// passes `limit`.
int jsonNestingDepth(const std::string& text, int limit);

// Reads the file at `path` whole, refusing anything larger than maxBytes (checked before reading)
// or not a regular file. nullopt with the reason in *why; a missing file gives "does not exist".
std::optional<std::string> readFileLimited(const std::string& path, size_t maxBytes = kMaxJsonFileBytes,
                                           std::string* why = nullptr);

// Reads and parses a JSON file under both limits.
std::optional<nlohmann::json> readJsonFile(const std::string& path, std::string* why = nullptr);

}  // namespace eng
