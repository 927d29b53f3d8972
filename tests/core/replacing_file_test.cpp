/*
 * Checks that ReplacingFile keeps its written text away from the target and replaces the target
 * only on Commit. Destroying it without a commit leaves the old file, or no file, and nothing else
 * in the folder. A file it did not create, named like a temporary one, is left untouched. A
 * failure raises VorentaError naming the file and the system's reason. Each test works in the
 * fresh folder of testing::TempFolderTest, and Names lists that folder so any leftover file shows.
 */
#include "core/replacing_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/error.h"
#include "temp_folder.h"

namespace vorenta {
namespace {

namespace fs = std::filesystem;

class ReplacingFileTest : public testing::TempFolderTest {
 protected:
  // Sorted so the comparison does not depend on directory order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Binary mode returns the bytes exactly, line endings included.
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The unnamed stream is flushed and closed at the end of the statement.
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
};

TEST_F(ReplacingFileTest, ACommittedWriteReplacesTheFileAndLeavesNoTemporaryFile) {
  Put(PathOf("out.csv"), "old content");
  {
    ReplacingFile file(PathOf("out.csv"));
    file.Write("a,b\n");
    EXPECT_EQ(Read(PathOf("out.csv")), "old content");  // untouched until the commit
    file.Write("1,2\n");
    file.Commit();
  }
  // The destructor ran after the commit, and the file holds both writes in order.
  EXPECT_EQ(Read(PathOf("out.csv")), "a,b\n1,2\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.csv"});
}

TEST_F(ReplacingFileTest, AnAbandonedWriteLeavesTheOldFileOrNoneAtAll) {
  Put(PathOf("kept.csv"), "old content");
  {
    ReplacingFile file(PathOf("kept.csv"));
    file.Write("half a line");
  }
  {
    ReplacingFile file(PathOf("new.csv"));
    file.Write("half a line");
  }
  // Both objects were destroyed without a commit: the old file keeps its text and new.csv never
  // appears.
  EXPECT_EQ(Read(PathOf("kept.csv")), "old content");
  EXPECT_EQ(Names(), std::vector<std::string>{"kept.csv"});
}

TEST_F(ReplacingFileTest, AnotherSavesTemporaryFileIsLeftAlone) {
  Put(PathOf(".out.csv.part"), "someone else's");
  {
    ReplacingFile file(PathOf("out.csv"));
    file.Write("mine");
    file.Commit();
  }
  EXPECT_EQ(Read(PathOf("out.csv")), "mine");
  EXPECT_EQ(Read(PathOf(".out.csv.part")), "someone else's");
  EXPECT_EQ(Names(), (std::vector<std::string>{".out.csv.part", "out.csv"}));
}

TEST_F(ReplacingFileTest, FailuresNameTheFileAndTheReason) {
  const std::string missing = PathOf("no such folder/out.csv");
  try {
    ReplacingFile file(missing);
    FAIL() << "created a file in a missing folder";
  } catch (const VorentaError& error) {
    // The reason after the colon is the system's text for a missing folder.
    EXPECT_EQ(std::string(error.what()), "File \"" + missing + "\" can't be created: No such file or directory");
  }
  EXPECT_THROW(ReplacingFile(""), VorentaError);
  // A path ending in a separator names no file, so construction fails as it does for an empty
  // path.
  EXPECT_THROW(ReplacingFile(PathOf("") + "/"), VorentaError);
}

TEST_F(ReplacingFileTest, ANameTakenByAFolderFailsAtTheCommitAndLeavesNothingBehind) {
  fs::create_directory(PathOf("taken"));
  Put(PathOf("taken/inside.txt"), "x");
  // Construction succeeds even though the name is a folder; the failure comes only at Commit.
  ReplacingFile file(PathOf("taken"));
  file.Write("text");
  try {
    file.Commit();
    FAIL() << "replaced a folder";
  } catch (const VorentaError& error) {
    // rfind at position 0 tests for a prefix, so the reason text after it is not checked.
    EXPECT_EQ(std::string(error.what()).rfind("File \"" + PathOf("taken") + "\" can't be written: ", 0), 0u)
        << error.what();
  }
  // The folder and its contents survive, and no written text is left beside it.
  EXPECT_TRUE(fs::is_directory(PathOf("taken")));
  EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace vorenta
