/*
 * The constructor creates a temporary file beside the chosen one with an exclusive open, trying
 * numbered names while each one exists. Write appends through a 1 MiB buffer, and Commit flushes,
 * closes and renames the file over the chosen name. Every failure passes through Fail, which calls
 * Discard to close and delete the temporary file before throwing. The destructor also calls
 * Discard, so an uncommitted temporary file is always removed.
 */
#include "core/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/error.h"

namespace vorenta {
namespace {

constexpr int kTemporaryNameAttempts = 100;
// Large writes: a saved matrix runs to gigabytes.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

std::string Failure(const std::string& fileName, const char* what, const std::string& reason) {
  return "File \"" + fileName + "\" can't be " + what + ": " + reason;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& fileName) : fileName_(fileName) {
  const std::filesystem::path chosen(fileName);
  if (!chosen.has_filename()) throw VorentaError(Failure(fileName, "created", "no file name given"));
  const std::filesystem::path hidden = std::filesystem::path(".").concat(chosen.filename().native()).concat(".part");
  int error = 0;
  // For "data.txt" the names tried are ".data.txt.part", then ".data.txt.part1" and on up to
  // ".data.txt.part99"; any error other than EEXIST ends the search at once.
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::filesystem::path candidate = chosen.parent_path() / hidden;
    if (attempt > 0) candidate.concat(std::to_string(attempt));
    errno = 0;
    // "x": never open a file that exists (another save's temporary file).
    file_ = std::fopen(candidate.c_str(), "wbx");
    error = errno;
    if (file_ != nullptr) {
      temporary_ = candidate;
      std::setvbuf(file_, nullptr, _IOFBF, kBufferBytes);
      return;
    }
    if (error != EEXIST) break;
  }
  throw VorentaError(Failure(fileName, "created", std::strerror(error)));
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Write(std::string_view text) {
  if (file_ == nullptr) Fail(EBADF);
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail(errno);
}

void ReplacingFile::Commit() {
  if (file_ == nullptr) Fail(EBADF);
  errno = 0;
  if (std::fflush(file_) != 0) Fail(errno);
  std::FILE* file = file_;
  // file_ is cleared before fclose so that, if fclose fails, Discard in Fail does not close the
  // stream a second time.
  file_ = nullptr;
  errno = 0;
  if (std::fclose(file) != 0) Fail(errno);
  std::error_code renamed;
  std::filesystem::rename(temporary_, fileName_, renamed);
  if (renamed) {
    Discard();
    throw VorentaError(Failure(fileName_, "written", renamed.message()));
  }
  // Clearing the path keeps the destructor's Discard from deleting the file that now holds the
  // chosen name.
  temporary_.clear();
}

void ReplacingFile::Fail(int error) {
  Discard();
  // A failure that set no errno is reported as EIO, so the message still gives a reason.
  throw VorentaError(Failure(fileName_, "written", std::strerror(error != 0 ? error : EIO)));
}

void ReplacingFile::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) {
    std::error_code ignored;  // nothing more to do about a file that will not go
    std::filesystem::remove(temporary_, ignored);
    temporary_.clear();
  }
}

}  // namespace vorenta
