#pragma once
// Text layout shared by labels, the renderer and the tests.
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Lays out text into lines: wraps at maxWidth (0 = no wrap) by character (Japanese has no spaces),
// preferring to break after a space for Latin text; always breaks at "\n".
using TextMeasure = std::function<double(const std::string& font, double size, const std::string& utf8)>;
std::vector<std::string> layoutText(const std::string& utf8, const std::string& font, double size,
                                    double maxWidth, const TextMeasure& measure);
void setTextMeasure(TextMeasure m);  // installed by the backend that owns fonts
const TextMeasure& textMeasure();

}  // namespace eng
