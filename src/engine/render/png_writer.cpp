/*
 * Writes an array of ARGB words as an 8-bit RGB PNG through libpng, passing each row through one
 * reused buffer. libpng reports an error by jumping back to the setjmp, so the structs and the
 * file are released in one place after it, however the writing ended.
 */
#include "engine/render/png_writer.hpp"

#include <png.h>

#include <cstdio>
#include <vector>

namespace engine {

bool writePng(const std::filesystem::path& file, const std::uint32_t* argb, int width, int height, std::string& error) {
    FILE* f = std::fopen(file.string().c_str(), "wb");
    if (!f) {
        error = "cannot open " + file.string() + " for writing";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // Built before setjmp: the jump back runs no destructors, and this way the buffer is still
    // freed on return.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_compression_level(png, 1);
        // Stores each byte as the difference from the pixel to its left, so flat areas become
        // zeros that even level 1 packs well.
        png_set_filter(png, 0, PNG_FILTER_SUB);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* src = argb + static_cast<size_t>(y) * static_cast<size_t>(width);
            for (int x = 0; x < width; ++x) {
                row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(src[x] >> 16);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(src[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing flushes what is still buffered, so a full disk may show only here.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) error = "cannot write the PNG file " + file.string();
    return ok;
}

}  // namespace engine
