#pragma once
// The time-frequency raster as a 24-bit PNG file, each byte coloured by a
// palette.

#include <string>

#include "timefreq/image_fta.h"
#include "timefreq/palettes.h"

namespace vorenta::cli {

// False when the file cannot be written (it may then be incomplete).
bool WritePng(const std::string& path, const ImageFTA& image, const PaletteTable& palette);

}  // namespace vorenta::cli
