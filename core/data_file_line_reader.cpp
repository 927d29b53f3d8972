#include "core/data_file_line_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorenta {
namespace {

// Bytes fetched from the file at a time; like a stdio buffer, it does not
// grow with the file.
constexpr std::size_t kChunkSize = 1 << 16;

struct LineEnds {
  std::uint64_t lineFeeds = 0;        // bit i: text[i] is a line feed
  std::uint64_t carriageReturns = 0;  // bit i: text[i] is a carriage return
};

// One pass over `count` (at most 64) characters that maps their line ends
// and turns their commas into `commaBecomes` where they lie, so that lines
// with commas need no copy either. With SSE2 sixteen characters at a time: a
// chunk is mapped at a fraction of the cost of finding each line's end with
// its own search.
LineEnds MapLineEndsTurningCommas(char* text, std::size_t count, char commaBecomes) {
  LineEnds found;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i commaToReplacement = _mm_set1_epi8(static_cast<char>(',' ^ commaBecomes));
  for (; i + 16 <= count; i += 16) {
    auto* const at = reinterpret_cast<__m128i*>(text + i);
    const __m128i bytes = _mm_loadu_si128(at);
    const auto feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed)));
    const auto returns = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, carriageReturn)));
    found.lineFeeds |= std::uint64_t{feeds} << i;
    found.carriageReturns |= std::uint64_t{returns} << i;
    _mm_storeu_si128(at, _mm_xor_si128(bytes, _mm_and_si128(_mm_cmpeq_epi8(bytes, comma), commaToReplacement)));
  }
#endif
  for (; i < count; ++i) {
    found.lineFeeds |= std::uint64_t{text[i] == '\n'} << i;
    found.carriageReturns |= std::uint64_t{text[i] == '\r'} << i;
    if (text[i] == ',') text[i] = commaBecomes;
  }
  return found;
}

}  // namespace

DataFileLineReader::~DataFileLineReader() {
  if (file_) std::fclose(file_);
}

DataFileLineReader::OpenResult DataFileLineReader::Open(const std::string& path, char commaBecomes) {
  commaBecomes_ = commaBecomes;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return OpenResult::CannotOpen;
  try {
    line_ = std::make_unique_for_overwrite<char[]>(kLineCapacity + 1);
    chunk_ = std::make_unique_for_overwrite<char[]>(kChunkSize);
    lineFeeds_ = std::make_unique<std::uint64_t[]>(kChunkSize / 64 + 1);
  } catch (const std::bad_alloc&) {
    std::fclose(file_);
    file_ = nullptr;
    return OpenResult::OutOfMemory;
  }
  return OpenResult::Opened;
}

bool DataFileLineReader::Refill() {
  chunkPos_ = 0;
  chunkEnd_ = std::fread(chunk_.get(), 1, kChunkSize, file_);
  const std::size_t words = (chunkEnd_ + 63) / 64;
  bool strayCarriageReturn = false;
  std::uint64_t returnEndingWord = 0;
  for (std::size_t word = 0; word < words; ++word) {
    const std::size_t begin = word * 64;
    const LineEnds found =
        MapLineEndsTurningCommas(chunk_.get() + begin, std::min<std::size_t>(64, chunkEnd_ - begin), commaBecomes_);
    lineFeeds_[word] = found.lineFeeds;
    // Carriage returns not followed by a line feed: the one ending a word is
    // judged by the next word's first character, and the chunk's last
    // character is left alone (its line continues in the next chunk).
    strayCarriageReturn = strayCarriageReturn || (returnEndingWord != 0 && (found.lineFeeds & 1) == 0);
    std::uint64_t unfollowed = found.carriageReturns & ~(found.lineFeeds >> 1);
    returnEndingWord = unfollowed >> 63;
    unfollowed &= ~(std::uint64_t{1} << 63);
    if (word + 1 == words) unfollowed &= ~(std::uint64_t{1} << ((chunkEnd_ - 1) % 64));
    strayCarriageReturn = strayCarriageReturn || unfollowed != 0;
  }
  lineFeeds_[words] = 0;
  chunkIsPlain_ = !strayCarriageReturn;
  return chunkEnd_ > 0;
}

std::size_t DataFileLineReader::AppendToLine(const char* source, std::size_t available, std::size_t& length) {
  const std::size_t room = kLineCapacity - length;
  char* line = line_.get();
  std::size_t taken = std::min(available, room);
  if (std::memchr(source, '\r', taken) == nullptr) {
    std::memcpy(line + length, source, taken);
    length += taken;
    return taken;
  }
  taken = 0;
  while (taken < available && length < kLineCapacity) {
    const char c = source[taken++];
    if (c != '\r') line[length++] = c;
  }
  return taken;
}

void DataFileLineReader::TurnCommasInto(char commaBecomes) {
  // The unread rest of the chunk still holds the commas as written.
  if (chunk_) std::replace(chunk_.get() + chunkPos_, chunk_.get() + chunkEnd_, ',', commaBecomes);
  commaBecomes_ = commaBecomes;
}

void DataFileLineReader::SkipRestOfFullLine() {
  // Carriage returns before the line feed still belong to the full line, so a
  // CR LF file splits where an LF file does.
  for (;;) {
    if (chunkPos_ == chunkEnd_ && !Refill()) return;
    const char c = chunk_[chunkPos_];
    if (c != '\r') {
      if (c == '\n') {
        ++chunkPos_;
        ++lineFeedsPassed_;
      }
      return;
    }
    ++chunkPos_;
  }
}

bool DataFileLineReader::ReadLineAcrossChunks(std::string_view& line) {
  if (!file_) return false;
  lineNumber_ = lineFeedsPassed_ + 1;
  std::size_t length = 0;
  bool readAnything = false;
  for (;;) {
    if (chunkPos_ == chunkEnd_) {
      if (!Refill()) break;
      if (length == 0 && ServeLineInPlace(line)) return true;
    }
    readAnything = true;
    const char* begin = chunk_.get() + chunkPos_;
    const std::size_t available = chunkEnd_ - chunkPos_;
    const void* feed = std::memchr(begin, '\n', available);
    const std::size_t segment = feed ? static_cast<const char*>(feed) - begin : available;
    const std::size_t taken = AppendToLine(begin, segment, length);
    chunkPos_ += taken;
    if (taken < segment) {
      SkipRestOfFullLine();
      break;
    }
    if (feed) {
      ++chunkPos_;  // the line feed ends the line
      ++lineFeedsPassed_;
      break;
    }
  }
  line = std::string_view(line_.get(), length);
  return readAnything;
}

}  // namespace vorenta
