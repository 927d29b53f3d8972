#include "timefreq/tf_method_name.h"

#include "core/typed_name.h"
#include "timefreq/analysis_parameters.h"

namespace vorenta {
namespace {

struct TfMethodAlias {
  std::string_view name;
  int method;
};
constexpr TfMethodAlias kTfMethodAliases[] = {
    {"AR Covarience", kTfArCovar},
    {"AR Covariance", kTfArCovar},
    {"PronyModif", kTfPronyModified},
};

}  // namespace

std::optional<int> FindTfMethod(std::string_view name) {
  for (std::size_t i = 0; i < kTfMethodNames.size(); ++i) {
    if (SameTypedName(name, kTfMethodNames[i])) return static_cast<int>(i);
  }
  for (const TfMethodAlias& alias : kTfMethodAliases) {
    if (SameTypedName(name, alias.name)) return alias.method;
  }
  return std::nullopt;
}

}  // namespace vorenta
