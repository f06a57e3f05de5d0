// Text layout: wrapping by character for Japanese, after spaces for Latin words, with the
// line-break rules for closing punctuation and small kana; and the layout cache of labels.
#include "engine/text_layout.h"

#include <algorithm>
#include <cstdint>

#include "engine/display.h"

namespace eng {

namespace {

// Splits UTF-8 into code-point strings (invalid bytes stand alone).
std::vector<std::string> codePoints(const std::string& s) {
    // Joining the pieces gives back the input byte for byte, even for broken text. The bytes 61 C3
    // A9 become "a" and "é".
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = 1;
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        // A sequence cut off by the end of the string falls back to one byte, which also keeps the
        // loop below inside s.
        if (i + n > s.size()) n = 1;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                n = 1;
                break;
            }
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Covers printable ASCII other than the space, so digits and signs belong to the word and
// "foo-bar" is not split at its hyphen.
bool isLatinWordChar(const std::string& cp) {
    if (cp.size() != 1) return false;
    unsigned char c = static_cast<unsigned char>(cp[0]);
    return c > ' ' && c < 0x7F;
}

// Punctuation that must not begin a line; it stays on the line before, even past the edge.
bool isClosingPunct(const std::string& cp) {
    static const char* const closers[] = {"、", "。", "，", "．", "」", "』", "）", ")",  "！", "？", "!",
                                          "?",  ",",  ".",  "ー", "…",  "ッ", "っ", "ゃ", "ゅ", "ょ"};
    for (const char* c : closers)
        if (cp == c) return true;
    return false;
}

// Rough widths that ignore the font: one-byte characters take 0.55 of the size and others the full
// size. At size 20 "aあ" measures 11 + 20 = 31.
double fallbackMeasure(const std::string&, double size, const std::string& utf8) {
    double w = 0;
    for (const auto& cp : codePoints(utf8)) w += cp.size() == 1 ? 0.55 * size : size;
    return w;
}

// A static inside a function is built on first use, so setting a measure during static start-up
// works whatever the order of files.
TextMeasure& measureSlot() {
    static TextMeasure m;
    return m;
}

uint64_t& measureGenSlot() {
    static uint64_t g = 1;
    return g;
}
uint64_t measureGeneration() { return measureGenSlot(); }

}  // namespace

void setTextMeasure(TextMeasure m) {
    measureSlot() = std::move(m);
    ++measureGenSlot();  // every label lays itself out again with the new measure
}

// Gives the fallback while no measure is set. Otherwise the reference is to the shared slot, so a
// later setTextMeasure changes what it refers to.
const TextMeasure& textMeasure() {
    static const TextMeasure fallback = fallbackMeasure;
    const TextMeasure& m = measureSlot();
    return m ? m : fallback;
}

// Fills each line greedily, one code point at a time, within paragraphs split at newlines. There
// is at least one line in the result: empty text gives one empty line, and a trailing newline adds
// another.
std::vector<std::string> layoutText(const std::string& utf8, const std::string& font, double size,
                                    double maxWidth, const TextMeasure& measureIn) {
    const TextMeasure& measure = measureIn ? measureIn : textMeasure();
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        // No width limit: only the newlines in the text break it.
        if (maxWidth <= 0) {
            lines.push_back(para);
        } else {
            std::vector<std::string> cps = codePoints(para);
            std::string line;
            // line is the joined form of lineCps. Both must change together, since the text is
            // measured from one and the break place is found in the other.
            std::vector<std::string> lineCps;
            for (size_t i = 0; i < cps.size(); ++i) {
                const std::string& cp = cps[i];
                std::string tryLine = line + cp;
                // The first character is accepted whatever its width, so a box narrower than one
                // glyph still moves forward. The whole line is measured rather than a sum of
                // characters, so a measure may account for kerning.
                if (lineCps.empty() || measure(font, size, tryLine) <= maxWidth || isClosingPunct(cp)) {
                    line = std::move(tryLine);
                    lineCps.push_back(cp);
                    continue;
                }
                if (cp == " ") {  // a space at the edge is swallowed by the break
                    lines.push_back(line);
                    line.clear();
                    lineCps.clear();
                    continue;
                }
                // Latin words break after their last space when there is one on the line.
                size_t breakAt = lineCps.size();
                // At size 20 with the fallback measure and width 60, "aa bb" is 55 wide and the
                // next b makes 66. The search back finds the space at 2, so breakAt is 3, "aa" is
                // pushed and "bbb" goes on. A word with no space before it, or one that follows a
                // Japanese character, is cut at the edge instead.
                if (isLatinWordChar(cp)) {
                    for (size_t k = lineCps.size(); k-- > 0;) {
                        if (lineCps[k] == " ") {
                            breakAt = k + 1;
                            break;
                        }
                        if (!isLatinWordChar(lineCps[k])) break;
                    }
                }
                std::string head, tail;
                for (size_t k = 0; k < lineCps.size(); ++k) (k < breakAt ? head : tail) += lineCps[k];
                while (!head.empty() && head.back() == ' ' && breakAt < lineCps.size()) head.pop_back();
                lines.push_back(head);
                std::vector<std::string> rest(lineCps.begin() + static_cast<std::ptrdiff_t>(breakAt),
                                              lineCps.end());
                // rest is copied out first because it comes from lineCps itself.
                lineCps = std::move(rest);
                lineCps.push_back(cp);
                line = tail + cp;
            }
            // Pushed even when empty, so blank lines in the text keep their place.
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Lays out again only when an input of the wrapping or the measure generation has changed.
// boxHeight is not compared because it does not affect the lines. The reference is to the cache,
// so a later layout overwrites what it shows.
const Text::LayoutCache& Text::layout() const {
    LayoutCache& c = cache_;
    uint64_t gen = measureGeneration();
    if (c.measureGen != gen || c.size != fontSize || c.boxWidth != boxWidth || c.font != font ||
        c.text != text) {
        const TextMeasure& m = textMeasure();
        c.text = text;
        c.font = font;
        c.size = fontSize;
        c.boxWidth = boxWidth;
        c.measureGen = gen;
        c.lines = layoutText(text, font, fontSize, boxWidth, m);
        c.width = 0;
        // The widest line counts, including closing punctuation that hangs past boxWidth.
        for (const auto& l : c.lines) c.width = std::max(c.width, m(font, fontSize, l));
    }
    return c;
}

const std::vector<std::string>& Text::lines() const { return layout().lines; }

double Text::measuredWidth() const { return layout().width; }

double Text::measuredHeight() const { return static_cast<double>(lines().size()) * lineHeight(); }

// A positive box dimension wins over the measured one, each axis on its own, so a label can have a
// fixed width and a height that follows its lines.
Point Text::boxSize() const {
    double w = boxWidth > 0 ? boxWidth : measuredWidth();
    double h = boxHeight > 0 ? boxHeight : measuredHeight();
    return {w, h};
}

}  // namespace eng
