#pragma once
// Writing a canvas as a picture file of the pack.
#include <filesystem>
#include <string>

#include "canvas.h"

namespace assetgen {

// "img/x.png" -> "img/x@2x.png".
std::string at2x(const std::string& path);

// Writes PNG, or JPEG (flattened on black) for a ".jpg" file; the folder is made and the file is
// replaced only once it is complete.
void savePicture(const Canvas& c, const std::filesystem::path& file);

}  // namespace assetgen
