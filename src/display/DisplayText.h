#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Column.h"
#include "Cp1252.h"
#include "FieldKind.h"
#include "Value.h"

namespace clavix {

// The one text a value shows as: in grid cells, filter lists, condition texts, group rows and
// the clipboard. Dates in the user's short date format, numbers in plain decimal (a float as
// the shortest fixed-notation text that reads back as the same double, never an exponent),
// texts converted from Windows-1252 with trailing blanks already gone, no value as nothing.
QString displayText(const Value& value);
QString displayText(const Column& column, std::size_t row);

// Whether a float shows as its integer digits, as a small integer does: whole numbers below
// 2^53, -0 included (it shows as "0"). Order and transaction numbers are such, so tests of display
// texts decide them from the number.
bool showsAsInteger(double number);

// The display texts of numbers appended in place, for the clipboard's millions of cells.
void appendSmallIntText(QString& out, std::int16_t number);
void appendFloatText(QString& out, double number);

// The same texts written as ASCII bytes from buffer on, which holds kNumberTextRoom bytes;
// each returns the end of the text.
inline constexpr std::size_t kNumberTextRoom = 340;
char* writeSmallIntText(char* buffer, std::int16_t number);
char* writeFloatText(char* buffer, double number);

// A stored Windows-1252 text as shown.
QString textFromStored(std::string_view stored);
QString shortDateText(Date date);

// The stored Windows-1252 form of a shown text; nothing when a character has none, since no
// text of the tables can hold it.
std::optional<std::string> storedFromText(const QString& text);

// The value of a field kind that a typed text stands for, read as the display text shows it
// (also in the C locale's number form and as YYYY-MM-DD for dates). Throws
// std::invalid_argument with a message for a text that is no value of the kind.
Value valueFromText(FieldKind kind, const QString& text);

}  // namespace clavix
