#include "host/sdl/png_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "host/headless/picture_writer.h"

namespace host {

namespace {

// The encoding itself, apart from anything that throws: libpng reports errors by longjmp, which
// must not cross a frame with destructors or exception handlers (nor share one with them).
bool encodeRgb(png_structp png, png_infop info, FILE* file, int width, int height, const std::uint8_t* rgba,
               std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Pictures are read back by tools and tests far more often than they are stored for long: a
    // quicker deflate level costs about 15% in size and saves a tenth of a picture run.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = rgba + std::size_t(y) * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x) std::memcpy(row + std::size_t(x) * 3, src + x * 4, 3);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

void writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4)
        throw PictureError("cannot write \"" + path + "\": the picture is empty");
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) throw PictureError("cannot write \"" + path + "\": " + std::strerror(errno));

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw PictureError("cannot write \"" + path + "\": out of memory");
    }
    std::vector<std::uint8_t> row(std::size_t(width) * 3);
    bool encoded = encodeRgb(png, info, file.get(), width, height, rgba.data(), row.data());
    png_destroy_write_struct(&png, &info);
    if (!encoded) throw PictureError("cannot write \"" + path + "\": the PNG encoder failed");
    if (std::fflush(file.get()) != 0) throw PictureError("cannot write \"" + path + "\": " + std::strerror(errno));
}

}  // namespace host
