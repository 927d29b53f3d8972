#pragma once
// The time-frequency method a typed name means.

#include <optional>
#include <string_view>

#include "timefreq/analysis_parameters.h"

namespace vorenta {

// The method spelled `name` (SameTypedName:
// "ar burg" finds "AR Burg", "Prony Modified" the list's "Prony Modified "),
// also under the spectrum tab's names of the same methods ("AR Covarience",
// "PronyModif") and the correct spelling "AR Covariance"; nothing when no
// method matches.
std::optional<TfMethod> FindTfMethod(std::string_view name);

}  // namespace vorenta
