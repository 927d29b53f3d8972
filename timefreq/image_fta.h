#pragma once
// The raster of the time-frequency image and its two renderers: the
// interpolating one for estimators whose rows are frequency bins and the
// point renderer for estimators whose rows are components. Byte 0 is the
// strong end, 255 the weak end: black and white in grey, which the UI copies
// as it stands; a palette (timefreq/palettes.h) colours the bytes.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/scale.h"
#include "timefreq/fta.h"

namespace vorenta {

// A byte raster of Height() rows of Width() bytes, addressed [row][x].
class ImageFTA {
 public:
  // Nothing happens when both sizes are unchanged; otherwise the raster is
  // reallocated (its content is then undefined until Fill). Sizes below 0
  // count as 0.
  void Resize(int width, int height);
  void Fill(std::uint8_t value);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint8_t* operator[](int row) { return bytes_.data() + static_cast<std::size_t>(row) * width_; }
  const std::uint8_t* operator[](int row) const { return bytes_.data() + static_cast<std::size_t>(row) * width_; }

 private:
  std::vector<std::uint8_t> bytes_;
  int width_ = 0;
  int height_ = 0;
};

// The clip levels "Amax = " and "Amin =", brightness (-255 .. 255) and
// contrast (0 .. 100) of the grey mapping, linear in the value or in its
// level in decibels. The byte it gives is a palette index (0 the strong end,
// 255 the weak end), grey itself with the default palette.
struct GreyMapping {
  double Amax = 1.0;
  double Amin = 0.0;
  int Brightness = 0;
  int Contrast = 10;
  // On: a value v is mapped by its level 10*log10(|v| / Reference) in dB
  // (the magnitude, so signed distributions darken both ways), and Amax and
  // Amin are levels in dB; 0 reads as -infinity dB, the weak end.
  bool Decibels = false;
  double Reference = 1.0;  // the value at 0 dB: the largest of the run

  // The dB mapping spanning [-rangeDb, 0] dB, 0 dB at `largest`.
  static GreyMapping InDecibels(double rangeDb, double largest);

  // Throws VorentaError when Amax equals Amin (the grey scale would divide
  // by zero), a level is not finite, or the dB reference is not a finite
  // positive value.
  void Validate() const;
  // The grey byte of v: v (in dB: its level) clipped to Amin .. Amax,
  // D = trunc(255 (Amax - v) / (Amax - Amin) + Brightness),
  // G = trunc(Contrast * 0.1 * D) limited to 0 .. 255. With the defaults 1
  // is black, 0 white, 0.5 grey 127.
  std::uint8_t Level(double v) const;
};

// The dB reference of a run: its largest magnitude, max(|ValueMax|,
// |ValueMin|); 1 when the run has no nonzero value.
double LargestMagnitude(const FTA& analysis);
// The same from the value range of a run that has columns.
double LargestMagnitude(double valueMin, double valueMax);

// Reports rendering progress in permille; may be empty.
using RenderProgress = std::function<void(int permille)>;

// Renders the PowerMatrix of `analysis` through `cellMap` (x in columns, y in
// matrix rows; its pixel size is the raster size) into `image`: each cell at
// its pixel (the darkest wins where several land on one pixel) and the grey
// between cell pixels interpolated along rows, columns and in the interior.
// Does nothing but clear the raster to white when the run has no columns.
// Bands of rows are drawn on `threads` threads (0: DefaultThreadCount());
// the raster is the same whatever their number. Progress is reported on
// the calling thread as the bands finish. Throws VorentaError from
// GreyMapping::Validate.
void RenderDense(const FTA& analysis, const Scale& cellMap, const GreyMapping& grey, ImageFTA& image,
                 const RenderProgress& progress = {}, int threads = 0);

// Renders each component (row) of each column of `analysis` as one dot at
// its frequency: x from `cellMap`'s visible columns through `tfMap` (x in
// columns, y in normalised frequency; its pixel size is the raster size).
// The background is the grey of 0 clipped into Amin .. Amax; a positive
// value is drawn where it is darker than the pixel, a negative one where it
// is lighter, and 0 never. In decibels the background is the level of 0
// and every nonzero value is drawn where it is darker. Bands of columns are drawn on `threads` threads
// as RenderDense draws its bands. Throws VorentaError from
// GreyMapping::Validate.
void RenderPoints(const FTA& analysis, const Scale& cellMap, const Scale& tfMap, const GreyMapping& grey,
                  ImageFTA& image, const RenderProgress& progress = {}, int threads = 0);

}  // namespace vorenta
