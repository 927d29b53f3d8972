#pragma once
// A file written whole or not at all: the text goes to a temporary file
// beside the chosen one, which replaces the chosen name only once every byte
// is written and the file is closed. A failed or abandoned write removes the
// temporary file, so the chosen name keeps what it held before (or stays
// absent): nothing half-written is ever left under it.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace vorenta {

class ReplacingFile {
 public:
  // Creates the temporary file, named "." + the chosen name's file name +
  // ".part" (+ a number when that exists), in the chosen name's folder.
  // Throws VorentaError 'File "<name>" can't be created: <reason>'.
  explicit ReplacingFile(const std::string& fileName);
  // Without Commit: the temporary file is closed and removed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Appends `text`. Throws VorentaError 'File "<name>" can't be written:
  // <reason>' when the write fails (a full disk); the temporary file is
  // removed then.
  void Write(std::string_view text);
  // Flushes and closes the temporary file and renames it over the chosen
  // name. Throws VorentaError as Write does; the temporary file is removed
  // and the chosen name left as it was.
  void Commit();

 private:
  [[noreturn]] void Fail(int error);
  void Discard();

  std::string fileName_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
};

}  // namespace vorenta
