#pragma once
// The time-frequency method a typed name means.

#include <optional>
#include <string_view>

namespace vorenta {

// Index into kTfMethodNames of the method spelled `name` (SameTypedName:
// "ar burg" finds "AR Burg", "Prony Modified" the list's "Prony Modified "),
// also under the spectrum tab's names of the same methods ("AR Covarience",
// "PronyModif") and the correct spelling "AR Covariance"; nothing when no
// method matches.
std::optional<int> FindTfMethod(std::string_view name);

}  // namespace vorenta
