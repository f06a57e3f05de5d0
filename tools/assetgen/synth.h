#pragma once
// Small sound synthesizer for the content pack: short effects and the looping ending tune.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;

// One effect from a recipe: {"kind": "click"|"thud"|"creak"|"noise"|"tone"|"chirp"|"bubble"|
// "jingle"|"ping"|"slide", "freq": Hz, "dur": seconds, "seed": n}. Missing fields come from seed.
std::vector<float> synthEffect(const nlohmann::json& recipe, uint32_t seed);
// The ending tune: a calm melody over a bass line, seamless when looped.
std::vector<float> synthTune(const nlohmann::json& recipe);
// Scales to the given peak (in dBFS) and writes a 16-bit mono WAV.
void writeWav(const std::string& path, std::vector<float> samples, double peakDb);

}  // namespace assetgen
