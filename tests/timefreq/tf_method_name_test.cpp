#include "timefreq/tf_method_name.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "timefreq/analysis_parameters.h"

namespace vorenta {
namespace {

TEST(TfMethodNameTest, FindsEveryListNameAsTyped) {
  for (std::size_t i = 0; i < kTfMethodNames.size(); ++i) EXPECT_EQ(FindTfMethod(kTfMethodNames[i]), int(i));
}

TEST(TfMethodNameTest, IgnoresCaseAndBlanksAndKnowsTheSpectrumTabsNames) {
  const std::pair<std::string_view, int> cases[] = {
      {"Prony Modified", kTfPronyModified}, {"pronymodified", kTfPronyModified}, {"PronyModif", kTfPronyModified},
      {"AR Covar", kTfArCovar},             {"AR Covarience", kTfArCovar},       {"ar covariance", kTfArCovar},
      {"music", kTfMusic},                  {"wv_music", kTfWvMusic},            {" AR  Burg ", kTfArBurg},
      {"wigner-ville", kTfWignerVille},
  };
  for (const auto& [name, method] : cases) EXPECT_EQ(FindTfMethod(name), method) << name;
}

TEST(TfMethodNameTest, FindsNothingForOtherNames) {
  for (std::string_view name : {"", "Spectrogram", "AR", "Wigner Ville", "WV MUSIC x"}) {
    EXPECT_FALSE(FindTfMethod(name).has_value()) << name;
  }
}

}  // namespace
}  // namespace vorenta
