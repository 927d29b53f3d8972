/*
 * Checks that FindPalette finds palette tables by name whatever the case, returning null for
 * unknown names, and that PaletteColour maps a raster byte to an Rgb: grey repeats the byte in all
 * three channels, inverted grey uses 255 minus it, and each colour map has its weak end at byte
 * 255 and strong end at byte 0.
 */
#include "timefreq/palettes.h"

#include <gtest/gtest.h>

namespace vorenta {
namespace {

TEST(Palettes, GreyMakesEachRasterByteItsOwnGreyAndInvertedTurnsItOver) {
  const PaletteTable& grey = *FindPalette("Grey");
  const PaletteTable& inverted = *FindPalette("Grey inverted");
  for (int index : {0, 1, 127, 200, 255}) {
    const auto byte = static_cast<std::uint8_t>(index);
    EXPECT_EQ(PaletteColour(grey, byte), (Rgb{byte, byte, byte})) << index;
    // Byte 200, for example, becomes grey 55.
    const auto flipped = static_cast<std::uint8_t>(255 - index);
    EXPECT_EQ(PaletteColour(inverted, byte), (Rgb{flipped, flipped, flipped})) << index;
  }
}

// The published end points of the colour maps (times 255, rounded): the
// strong end is raster byte 0, the weak end byte 255.
TEST(Palettes, ColourMapsRunFromTheirPublishedWeakEndToTheirStrongEnd) {
  struct Case {
    const char* name;
    Rgb weak;
    Rgb strong;
  };
  for (const Case& c : {Case{"Viridis", {68, 1, 84}, {253, 231, 37}}, Case{"Magma", {0, 0, 4}, {252, 253, 191}},
                        Case{"Inferno", {0, 0, 4}, {252, 255, 164}}, Case{"Cividis", {0, 34, 78}, {254, 232, 56}}}) {
    const PaletteTable* palette = FindPalette(c.name);
    ASSERT_NE(palette, nullptr) << c.name;
    EXPECT_EQ(PaletteColour(*palette, 255), c.weak) << c.name;
    EXPECT_EQ(PaletteColour(*palette, 0), c.strong) << c.name;
  }
}

TEST(Palettes, NamesAreFoundWhateverTheirCaseAndUnknownOnesAreNot) {
  for (std::string_view name : kPaletteNames) EXPECT_NE(FindPalette(name), nullptr) << name;
  // Both spellings return the same table pointer, not merely equal colours.
  EXPECT_EQ(FindPalette("viridis"), FindPalette("Viridis"));
  EXPECT_EQ(FindPalette("Jet"), nullptr);
}

}  // namespace
}  // namespace vorenta
