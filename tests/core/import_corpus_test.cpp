// The import fuzzer's seed corpus of malformed and unusual files, replayed as
// regression cases: every file loads consistently or is refused in a defined
// way, whatever the dialog answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/import_pipeline.h"
#include "core/signal_store.h"
#include "fuzz/import_invariants.h"
#include "tests/core/import_test_support.h"

namespace vorenta {
namespace {

// Resolved textually: the test data folder itself need not exist.
const std::filesystem::path kCorpus =
    (std::filesystem::path(VORENTA_TEST_DATA_DIR) / ".." / ".." / "fuzz" / "corpus" / "import").lexically_normal();

// Sorted so the parameter list, and with it the test order and names, does not depend on the order
// in which the directory is listed.
std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

struct Dialog {
  const char* name;
  ImportSettingsAnswer answer;
};

// Fields are in the order accepted, column 1, column 2, decimation, DC removal, analytic
// transform. Each file is tried three ways: accepting columns 1 and 2, cancelling with the
// transform asked for, and accepting only a second channel decimated by 3.
const Dialog kDialogs[] = {
    {"OkProposed", {true, 1, 2, 1, true, false}},
    {"CancelAnalytic", {false, 0, 0, 2, true, true}},
    {"SecondOnlyDecimated", {true, 0, 1, 3, false, true}},
};

class ImportCorpusTest : public ::testing::TestWithParam<std::string> {
 protected:
  // The store is global, so each test starts and ends with it reset.
  void SetUp() override { ResetSignalStore(); }
  void TearDown() override { ResetSignalStore(); }
};

TEST_P(ImportCorpusTest, LoadsConsistentlyOrRefusesOnce) {
  const std::string path = (kCorpus / GetParam()).string();
  for (const Dialog& dialog : kDialogs) {
    SCOPED_TRACE(dialog.name);
    // Reset before every answer, so the empty-store checks below see only this import.
    ResetSignalStore();
    testing::RecordedMessages messages;
    bool asked = false;
    try {
      const ImportResult result = ImportDataFile(path, [&](const ImportSettingsRequest&) {
        asked = true;
        return dialog.answer;
      });
      EXPECT_EQ(ImportInvariantViolation(result), "");
      // A refusal shows one message; Cancel in the dialog shows none.
      const bool cancelled = asked && !dialog.answer.accepted;
      // One message when the file is neither loaded nor cancelled, none otherwise.
      EXPECT_EQ(messages.All().size(), result.loaded || cancelled ? 0u : 1u);
      if (cancelled) {
        EXPECT_FALSE(result.loaded);
      }
      if (!result.loaded) {
        EXPECT_EQ(SignalLength, 0u);
      }
    } catch (const VorentaError& error) {
      EXPECT_FALSE(std::string(error.what()).empty());
      EXPECT_TRUE(messages.All().empty());
      EXPECT_EQ(SignalLength, 0u);
      EXPECT_EQ(Channel1.Count(), 0);
    }
  }
}

std::string TestNameOf(const ::testing::TestParamInfo<std::string>& file) {
  std::string name;
  // Parameter names may hold only letters, digits and underscores, so "good_crlf.txt" becomes
  // "good_crlf_txt".
  for (const char c : file.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, ImportCorpusTest, ::testing::ValuesIn(CorpusFiles()), TestNameOf);

// A few corpus files whose outcome is known exactly.
TEST(ImportCorpusOutcomeTest, KnownFiles) {
  ResetSignalStore();
  const auto import = [](const char* name) {
    return ImportDataFile((kCorpus / name).string(), [](const ImportSettingsRequest& request) {
      // Accept the proposed first column alone, undecimated, with no DC removal or transform.
      return ImportSettingsAnswer{true, request.proposedColumn1, 0, 1, false, false};
    });
  };
  testing::RecordedMessages messages;
  EXPECT_TRUE(import("good_crlf.txt").loaded);
  EXPECT_EQ(Channel1[2], 3.0);
  EXPECT_TRUE(import("underflow_token.txt").loaded);
  EXPECT_FALSE(import("overflow_token.txt").loaded);
  EXPECT_FALSE(import("nul_bytes.txt").loaded);
  EXPECT_FALSE(import("long_line.txt").loaded);
  EXPECT_THROW(import("date_only_column.txt"), VorentaError);
  // The three refusals each show one message; the throwing file shows none.
  EXPECT_EQ(messages.All().size(), 3u);
  // This test has no fixture to reset the store afterwards.
  ResetSignalStore();
}

}  // namespace
}  // namespace vorenta
