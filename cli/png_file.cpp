#include "cli/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace vorenta::cli {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool WritePng(const std::string& path, const ImageFTA& image, const PaletteTable& palette) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(static_cast<std::size_t>(image.Width()) * 3);
  // libpng reports its errors by longjmp to here; nothing below owns
  // anything that a jump would leak but `row`, whose destructor then does
  // not run: the process is about to report the failure and end.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Speed over the last few percent of size: a noisy picture compresses little anyway.
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint8_t* bytes = image[y];
    for (int x = 0; x < image.Width(); ++x) {
      const Rgb colour = PaletteColour(palette, bytes[x]);
      row[3 * x] = colour.red;
      row[3 * x + 1] = colour.green;
      row[3 * x + 2] = colour.blue;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0;
}

}  // namespace vorenta::cli
