#pragma once
// The colour palettes of the time-frequency picture. The renderers write
// palette indices (0 the strong end, 255 the weak end, the grey bytes of
// the grey mapping); a palette turns an index into a colour. Each table
// runs from the weak end to the strong end: "Grey" from white to black, so
// that with it a raster byte is its own grey.

#include <array>
#include <cstdint>
#include <string_view>

namespace vorenta {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// 256 colours, the weak end first.
using PaletteTable = std::array<Rgb, 256>;

inline constexpr std::array<std::string_view, 6> kPaletteNames{"Grey",    "Viridis",      "Magma",
                                                               "Inferno", "Cividis",      "Grey inverted"};

// The palette of that name (case-insensitive), nullptr for an unknown one.
const PaletteTable* FindPalette(std::string_view name);

// The colour of raster byte `index` (0 the strong end).
inline Rgb PaletteColour(const PaletteTable& palette, std::uint8_t index) { return palette[255 - index]; }

}  // namespace vorenta
