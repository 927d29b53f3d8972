#pragma once
// Line-by-line reading of a data file, the way every import stage sees it:
// at most kLineCapacity characters per line (a longer physical line is split
// and its remainder read as a further line), carriage returns removed (a
// CR LF file reads exactly like an LF file), every "," turned into the
// character the file's reading gives it: "." when commas are decimal points,
// ";" when they separate fields, "," while the header is read as written.
// The line feed is not part of a line. NUL bytes and any other characters
// pass through unchanged.
//
// Memory is fixed: one line buffer of kLineCapacity + 1 bytes, one read
// chunk and its line-feed map, whatever the size of the file.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace vorenta {

class DataFileLineReader {
 public:
  // Characters a line can hold (a 2000-byte line buffer).
  static constexpr std::size_t kLineCapacity = 1999;

  enum class OpenResult { Opened, CannotOpen, OutOfMemory };

  DataFileLineReader() = default;
  DataFileLineReader(const DataFileLineReader&) = delete;
  DataFileLineReader& operator=(const DataFileLineReader&) = delete;
  ~DataFileLineReader();

  // Opens `path` for reading (binary, the carriage returns are removed here)
  // and allocates the buffers; commas will read as `commaBecomes`. Shows
  // nothing; the caller words the failure.
  OpenResult Open(const std::string& path, char commaBecomes = '.');

  // From the next line on, commas read as `commaBecomes`; for a reader
  // opened with commas read as written (',').
  void TurnCommasInto(char commaBecomes);

  // The 1-based number of the file's physical line that the last line read
  // belongs to (blank lines counted; the parts of a split overlong line
  // share their line's number).
  std::int64_t LineNumber() const { return lineNumber_; }

  // The next line, valid until the next call; false at the end of the file
  // (or on a read error). A file's last line counts whether or not it ends
  // with a line feed; nothing follows a final line feed. A physical line of
  // exactly kLineCapacity characters ends at its line feed (no empty
  // remainder line).
  bool ReadLine(std::string_view& line) { return ServeLineInPlace(line) || ReadLineAcrossChunks(line); }

 private:
  // The usual line, whole in a plain chunk and within the capacity: served
  // where it lies, without its carriage return. Inline, with its end looked
  // up in the chunk's line-feed map: both passes over a file ask for every
  // line. False, changing nothing, for any other line.
  bool ServeLineInPlace(std::string_view& line) {
    if (!chunkIsPlain_) return false;
    const std::size_t feed = NextLineFeed(chunkPos_);
    if (feed == chunkEnd_) return false;
    const std::size_t end = feed > chunkPos_ && chunk_[feed - 1] == '\r' ? feed - 1 : feed;
    if (end - chunkPos_ > kLineCapacity) return false;
    line = std::string_view(chunk_.get() + chunkPos_, end - chunkPos_);
    chunkPos_ = feed + 1;
    lineNumber_ = ++lineFeedsPassed_;
    return true;
  }
  // ReadLine for every other line: one that continues in the next chunk,
  // an overlong one, or one in a chunk with stray carriage returns.
  bool ReadLineAcrossChunks(std::string_view& line);
  // Refills the chunk, turns its commas into commaBecomes_ and maps its line
  // feeds; false when the file has nothing more.
  bool Refill();
  // Position of the first line feed of the chunk at or after `position`,
  // chunkEnd_ when there is none.
  std::size_t NextLineFeed(std::size_t position) const {
    std::size_t word = position / 64;
    const std::uint64_t bits = lineFeeds_[word] >> (position % 64);
    if (bits != 0) return position + static_cast<std::size_t>(std::countr_zero(bits));
    const std::size_t words = (chunkEnd_ + 63) / 64;
    while (++word < words) {
      if (lineFeeds_[word] != 0) return word * 64 + static_cast<std::size_t>(std::countr_zero(lineFeeds_[word]));
    }
    return chunkEnd_;
  }
  // Appends up to `available` characters of `source` (no line feed among
  // them, commas already points) to the line of `length` characters,
  // removing carriage returns, until the line is full; returns how many
  // characters of `source` were used.
  std::size_t AppendToLine(const char* source, std::size_t available, std::size_t& length);
  // After a line has filled up: consumes its line feed if that comes next,
  // so the next line is the next physical one.
  void SkipRestOfFullLine();

  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> line_;
  std::unique_ptr<char[]> chunk_;
  // Bit i of word i / 64 set where the chunk holds a line feed, and one word
  // more that stays 0.
  std::unique_ptr<std::uint64_t[]> lineFeeds_;
  std::size_t chunkPos_ = 0;
  std::size_t chunkEnd_ = 0;
  // A carriage return only just before a line feed (or as the chunk's last
  // character): the chunk's lines are served in place.
  bool chunkIsPlain_ = false;
  char commaBecomes_ = '.';
  // Line feeds consumed so far, and the line number of the last line read.
  std::int64_t lineFeedsPassed_ = 0;
  std::int64_t lineNumber_ = 0;
};

}  // namespace vorenta
