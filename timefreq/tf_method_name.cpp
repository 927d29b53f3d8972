/*
 * Maps a typed name to a TfMethod, first against the listed method names by position, then against
 * extra spellings of the same methods.
 */
#include "timefreq/tf_method_name.h"

#include "core/typed_name.h"

namespace vorenta {
namespace {

struct TfMethodAlias {
  std::string_view name;
  TfMethod method;
};
constexpr TfMethodAlias kTfMethodAliases[] = {
    {"AR Covarience", TfMethod::kArCovar},
    {"AR Covariance", TfMethod::kArCovar},
    {"PronyModif", TfMethod::kPronyModified},
};

}  // namespace

std::optional<TfMethod> FindTfMethod(std::string_view name) {
  for (std::size_t i = 0; i < kTfMethodNames.size(); ++i) {
    if (SameTypedName(name, kTfMethodNames[i])) return TfMethodAt(static_cast<int>(i));
  }
  // Aliases are tried only after every listed name, so a listed name always wins.
  for (const TfMethodAlias& alias : kTfMethodAliases) {
    if (SameTypedName(name, alias.name)) return alias.method;
  }
  return std::nullopt;
}

}  // namespace vorenta
