#pragma once
// "vorenta-cli ridge": run a time-frequency distribution as "tf" does, track
// its ridge and print it window by window; optionally fit the harmonic model
// along it.

#include <span>
#include <string_view>

namespace vorenta::cli {

// The arguments after "ridge". Returns the exit code; throws UsageError for
// wrong arguments.
int RunRidgeCommand(std::span<const std::string_view> arguments);

}  // namespace vorenta::cli
