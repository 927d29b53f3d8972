/*
 * Turns a separator name into a FieldSeparator and decides whether commas separate fields: an
 * explicit choice answers at once, while the automatic one counts commas on the first data line
 * after trimming token separators from both ends.
 */
#include "core/field_separator.h"

#include <algorithm>

#include "core/typed_name.h"
#include "core/token_separators.h"

namespace vorenta {

std::optional<FieldSeparator> FindFieldSeparator(std::string_view name) {
  for (std::size_t i = 0; i < kFieldSeparatorNames.size(); ++i) {
    // The enumerators follow the array order, so the index converts directly.
    if (SameTypedName(name, kFieldSeparatorNames[i])) return static_cast<FieldSeparator>(i);
  }
  return std::nullopt;
}

bool CommasSeparateFields(FieldSeparator choice, std::string_view firstDataLine) {
  if (choice != FieldSeparator::kAutomatic) return choice == FieldSeparator::kComma;
  const std::size_t first = SkipTokenSeparators(firstDataLine, 0);
  std::size_t last = firstDataLine.size();
  while (last > first && IsTokenSeparator(firstDataLine[last - 1])) --last;
  const std::string_view fields = firstDataLine.substr(first, last - first);
  return std::count(fields.begin(), fields.end(), ',') >= 2 &&
         std::none_of(fields.begin(), fields.end(), IsTokenSeparator);
}

}  // namespace vorenta
