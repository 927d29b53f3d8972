/*
 * Checks that FindTfMethod maps each listed method name back to its TfMethod. It also accepts
 * variants that differ in case, blanks and some alternative spellings, and it returns no value for
 * any other text.
 */
#include "timefreq/tf_method_name.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "timefreq/analysis_parameters.h"

namespace vorenta {
namespace {

TEST(TfMethodNameTest, FindsEveryListNameAsTyped) {
  // Entry i of kTfMethodNames must give the same method as TfMethodAt(i), so the list order and
  // the index order must agree.
  for (std::size_t i = 0; i < kTfMethodNames.size(); ++i) EXPECT_EQ(FindTfMethod(kTfMethodNames[i]), TfMethodAt(static_cast<int>(i)));
}

TEST(TfMethodNameTest, IgnoresCaseAndBlanksAndKnowsTheSpectrumTabsNames) {
  const std::pair<std::string_view, TfMethod> cases[] = {
      {"Prony Modified", TfMethod::kPronyModified}, {"pronymodified", TfMethod::kPronyModified}, {"PronyModif", TfMethod::kPronyModified},
      {"AR Covar", TfMethod::kArCovar},             {"AR Covarience", TfMethod::kArCovar},       {"ar covariance", TfMethod::kArCovar},
      {"music", TfMethod::kMusic},                  {"wv_music", TfMethod::kWvMusic},            {" AR  Burg ", TfMethod::kArBurg},
      {"wigner-ville", TfMethod::kWignerVille},
  };
  for (const auto& [name, method] : cases) EXPECT_EQ(FindTfMethod(name), method) << name;
}

TEST(TfMethodNameTest, FindsNothingForOtherNames) {
  // Empty text, a bare prefix such as "AR", an unlisted spelling such as "Wigner Ville" and a name
  // with a trailing word all give no value.
  for (std::string_view name : {"", "Spectrogram", "AR", "Wigner Ville", "WV MUSIC x"}) {
    EXPECT_FALSE(FindTfMethod(name).has_value()) << name;
  }
}

}  // namespace
}  // namespace vorenta
