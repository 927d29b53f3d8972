#pragma once
// The tests' access to the spectrum tab's drawing state and its exports,
// which the window keeps to itself.

#include "ui/spectrum_tab/spectrum_exports.h"
#include "ui/spectrum_tab/spectrum_tab_state.h"
#include "ui/spectrum_tab/spectrum_view.h"
#include "ui/window/main_window.h"

namespace vorenta {

struct SpectrumViewProbe {
  static SpectrumTabState& State(SpectrumView& view) { return view.state_; }
  static SpectrumExports& Exports(SpectrumView& view) { return view.exports_; }
};

namespace testing {

inline SpectrumTabState& SpectrumState(TForm1& window) { return SpectrumViewProbe::State(window.Spectrum()); }
inline SpectrumExports& SpectrumExportsOf(TForm1& window) { return SpectrumViewProbe::Exports(window.Spectrum()); }

}  // namespace testing
}  // namespace vorenta
