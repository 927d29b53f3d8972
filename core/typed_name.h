#pragma once
// Names of methods and choices as people type them: ASCII letter case and
// blanks do not matter ("ar burg", "ARBurg" and "AR Burg" are one name).

#include <string_view>

namespace vorenta {

bool SameTypedName(std::string_view typed, std::string_view name);

}  // namespace vorenta
