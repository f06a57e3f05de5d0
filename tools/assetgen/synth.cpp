/*
 * Turns JSON recipes into mono float samples at kSampleRate and writes them as WAV. The effect and
 * tune functions sum sines, filtered noise and envelopes sample by sample without limiting the
 * level, so their output can go beyond 1. The writer brings it to a chosen peak before converting
 * to 16 bits, so samples should pass through it last.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <stdexcept>

namespace assetgen {

namespace {

// A key that is missing or holds something other than a number gives dflt.
double num(const nlohmann::json& j, const char* k, double dflt) {
    auto it = j.find(k);
    return it != j.end() && it->is_number() ? it->get<double>() : dflt;
}

std::vector<float> silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kSampleRate), 0.f);
}

// Exponential decay envelope with a short attack.
double env(double t, double attack, double decay) {
    // Rises in a straight line to 1, then drops to about 0.37 of its value over each further decay
    // seconds.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

}  // namespace

std::vector<float> synthEffect(const nlohmann::json& r, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    const std::string kind = r.value("kind", "tone");
    // Without "freq" the seed picks a pitch from 300 to 899 Hz: seed 1234 gives 300 + 34 = 334.
    double f = num(r, "freq", 300 + seed % 600);
    double dur = num(r, "dur", 0.3);
    // The extra 0.05 s leaves room for the tail: the default 0.3 s gives 7717 samples.
    auto out = silence(dur + 0.05);
    const double sr = kSampleRate;
    // They carry over from sample to sample. Each step moves them a fraction of the way to the
    // input; a smaller fraction gives a duller sound.
    double lp = 0, lp2 = 0;  // one-pole filters for noise
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / sr;
        double s = 0;
        if (kind == "click") {
            double e = env(t, 0.001, 0.012);
            s = e * (0.6 * u(rng) + 0.6 * std::sin(2 * M_PI * f * 3 * t));
            double t2 = t - dur * 0.45;  // a second, softer click
            if (t2 > 0) s += 0.5 * env(t2, 0.001, 0.01) * std::sin(2 * M_PI * f * 2 * t2);
        } else if (kind == "thud") {
            double e = env(t, 0.004, dur * 0.3);
            lp += 0.08 * (u(rng) - lp);
            s = e * (0.8 * std::sin(2 * M_PI * f * 0.3 * t) + 1.5 * lp);
        } else if (kind == "creak") {
            double e = env(t, 0.03, dur * 0.6);
            double ff = f * (1 + 0.25 * std::sin(2 * M_PI * 3 * t));
            double saw = std::fmod(t * ff, 1.0) * 2 - 1;
            // Rounds off the sharp edges of the sawtooth.
            lp += 0.2 * (saw - lp);
            s = e * lp;
        } else if (kind == "noise") {
            double e = env(t, 0.01, dur * 0.35);
            lp += 0.25 * (u(rng) - lp);
            lp2 += 0.5 * (lp - lp2);
            // lp2 trails lp, so taking half of it away weakens the low part of the noise.
            s = e * (lp - 0.5 * lp2) * 2;
        } else if (kind == "bubble") {
            double e = env(t, 0.01, dur * 0.5);
            // Nine times a second ph runs from 0 to 1, taking ff from f to 2.5 f while (1 - ph)
            // fades the tone out.
            double ph = std::fmod(t * 9, 1.0);
            double ff = f * (1 + 1.5 * ph);
            lp += 0.1 * (u(rng) - lp);
            s = e * (0.5 * std::sin(2 * M_PI * ff * t) * (1 - ph) + lp);
        } else if (kind == "chirp") {  // a cricket: bursts of a high tone
            // Bursts of about 36 ms with equal gaps, sounding for 0.4 s out of every 0.6 s. The
            // pitch is fixed; f is not used.
            double burst = std::fmod(t * 14, 1.0) < 0.5 ? 1 : 0;
            double group = std::fmod(t, 0.6) < 0.4 ? 1 : 0;
            s = burst * group * std::sin(2 * M_PI * 4200 * t) * env(t, 0.02, dur);
        } else if (kind == "jingle") {  // three rising notes
            const double notes[] = {1.0, 1.26, 1.5, 2.0};
            // Each note lasts a quarter of dur. The limit holds the last note through the extra
            // tail: with dur 0.3, t = 0.32 would give index 4.
            int n = std::min(3, static_cast<int>(t / (dur / 4)));
            double tn = t - n * dur / 4;
            s = env(tn, 0.005, 0.12) * std::sin(2 * M_PI * f * notes[n] * t);
        } else if (kind == "ping") {
            double e = env(t, 0.002, dur * 0.4);
            s = e * (std::sin(2 * M_PI * f * 4 * t) + 0.4 * std::sin(2 * M_PI * f * 6.7 * t));
        } else if (kind == "slide") {  // a drawer or a lid: friction noise with a rising pitch
            double e = std::sin(M_PI * std::min(1.0, t / dur));
            // The fraction grows from 0.05 to 0.15 at dur, so the noise brightens as it goes.
            lp += (0.05 + 0.1 * t / dur) * (u(rng) - lp);
            s = e * (1.5 * lp + 0.2 * std::sin(2 * M_PI * f * (1 + t) * t));
        } else {  // tone
            double e = env(t, 0.01, dur * 0.4);
            s = e * (std::sin(2 * M_PI * f * t) + 0.3 * std::sin(2 * M_PI * f * 2 * t));
        }
        out[i] = static_cast<float>(s);
    }
    return out;
}

std::vector<float> synthTune(const nlohmann::json& r) {
    const double bpm = num(r, "bpm", 84);
    const double beat = 60.0 / bpm;
    // Scale degrees of a major pentatonic melody, 32 beats; -1 is a rest.
    std::vector<int> melody =
        r.value("melody", std::vector<int>{0, 2, 4, 7, 4, 2, 4, -1, 5, 4, 2, 0,  2, -1, -1, -1,
                                           0, 2, 4, 7, 9, 7, 4, 2,  4, 2, 0, -2, 0, -1, -1, -1});
    std::vector<int> bass = r.value("bass", std::vector<int>{0, 0, 5, 5, -3, -3, -5, -5});
    const double base = num(r, "root", 293.66);  // D4
    // Values are semitones from the root: 7 gives 293.66 * 2^(7/12), about 440 Hz.
    auto freq = [&](int semis) { return base * std::pow(2.0, semis / 12.0); };
    const size_t n = static_cast<size_t>(melody.size() * beat * kSampleRate);
    std::vector<float> out(n, 0.f);
    for (size_t b = 0; b < melody.size(); ++b) {
        double t0 = b * beat;
        if (melody[b] != -1) {
            double f = freq(melody[b]);
            // Each note rings 0.8 of a beat into the next one, and the sums overlap in out.
            size_t len = static_cast<size_t>(beat * 1.8 * kSampleRate);
            for (size_t i = 0; i < len; ++i) {
                double t = i / static_cast<double>(kSampleRate);
                size_t k = (static_cast<size_t>(t0 * kSampleRate) + i) % n;  // wraps: seamless loop
                out[k] +=
                    static_cast<float>(0.5 * env(t, 0.01, 0.5) *
                                       (std::sin(2 * M_PI * f * t) + 0.25 * std::sin(4 * M_PI * f * t)));
            }
        }
    }
    // Beats per bass note, 32 / 8 = 4 by default. The remainder is dropped, so the bass fills the
    // loop only if the melody length is a multiple of the bass length.
    const size_t barLen = melody.size() / bass.size();
    for (size_t b = 0; b < bass.size(); ++b) {
        // An octave below the written value. Here -1 is a note, not a rest.
        double f = freq(bass[b] - 12);
        double t0 = b * barLen * beat;
        size_t len = static_cast<size_t>(barLen * beat * kSampleRate);
        for (size_t i = 0; i < len; ++i) {
            double t = i / static_cast<double>(kSampleRate);
            size_t k = (static_cast<size_t>(t0 * kSampleRate) + i) % n;
            // The envelope restarts every two beats, so a four-beat bass note is struck twice.
            out[k] +=
                static_cast<float>(0.3 * env(std::fmod(t, beat * 2), 0.02, 0.8) * std::sin(2 * M_PI * f * t));
        }
    }
    return out;
}

void writeWav(const std::string& path, std::vector<float> s, double peakDb) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // Decibels to a linear peak: 0 gives 1, -6 gives about 0.5.
    const float target = static_cast<float>(std::pow(10.0, peakDb / 20.0));
    // Silence stays as it is, since scaling it would divide by zero.
    if (peak > 0)
        for (float& v : s) v *= target / peak;
    // Short fades against clicks at both ends.
    const size_t fade = std::min<size_t>(s.size() / 4, 64);
    // The quarter-length limit keeps the two fades apart in very short sounds; 64 samples are
    // about 3 ms.
    for (size_t i = 0; i < fade; ++i) {
        s[i] *= static_cast<float>(i) / fade;
        s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + path);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header, then the samples.
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    // The clamp keeps a peakDb above 0 from overflowing 16 bits; the outer cast keeps the bits of
    // negative samples.
    for (float v : s) u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -1.f, 1.f) * 32767)));
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace assetgen
