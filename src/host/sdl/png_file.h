// Writing pictures as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// rgba: width * height * 4 bytes, top row first. The picture is stored opaque (RGB).
// Throws PictureError naming the path when the file cannot be written.
void writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace host
