#pragma once
// What the commas of a data file are. ";", space and tab always separate
// fields; a comma is a decimal point unless the user says it separates
// fields, or, left to the program, the file shows it: the first data line
// holds two or more commas and no other separator between its fields
// ("1,2,3" is three fields, "1,2" the decimal 1.2 and "1,5;2,5" two decimals).
// Decided once per file.

#include <array>
#include <optional>
#include <string_view>

namespace vorenta {

enum class FieldSeparator { kAutomatic, kSemicolon, kTab, kSpace, kComma };

// The choices in FieldSeparator order, as the settings dialog, the
// command-line tool and the Python module name them.
inline constexpr std::array<std::string_view, 5> kFieldSeparatorNames = {"automatic", "semicolon", "tab", "space",
                                                                         "comma"};

// The choice named `name` (one of kFieldSeparatorNames, ASCII letter case
// ignored); nothing for any other text.
std::optional<FieldSeparator> FindFieldSeparator(std::string_view name);

// True when commas separate the fields of a file read with `choice` whose
// first data line is `firstDataLine`, as written (commas untouched, no
// carriage return). Separators before the first field and after the last
// one do not count.
bool CommasSeparateFields(FieldSeparator choice, std::string_view firstDataLine);

// The character a comma reads as: ';' (a field separator) or '.'.
constexpr char CommaReading(bool commasSeparateFields) { return commasSeparateFields ? ';' : '.'; }

}  // namespace vorenta
