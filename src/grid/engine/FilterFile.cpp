/*
 * Reads and writes the filter builder's line-based text files. writeFilter emits the header line
 * and then writeGroup's indented "group", "condition" and "end" lines. readFilter first checks
 * that the bytes are UTF-8; parse then splits them into lines, tokenize breaks each line into bare
 * or quoted tokens, and a stack of open groups rebuilds the tree. readCondition turns each
 * condition line into a FilterCondition through the FilterCondition factories. A fault in a line
 * is thrown as LineError or std::invalid_argument and rethrown by parse as FilterFileError with
 * the line number, and validateFilter checks the finished tree once more. The load and save
 * functions add whole-file reading and saving, turning FileAccessError into FilterFileError.
 */
#include "FilterFile.h"

#include <QString>
#include <QStringDecoder>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include "DisplayText.h"
#include "FileAccess.h"
#include "FilterValidation.h"
#include "GridColumns.h"
#include "SafeSaveFile.h"

namespace clavix {

namespace {

// The header must be exactly these two tokens, the word and the version, as in "clavix-filter 1".
// The version is compared as text, so "01" is refused.
constexpr std::string_view kMagic = "clavix-filter";
constexpr int kVersion = 1;
// Deep enough for any tree a user builds; shallow enough that a hostile file cannot exhaust
// the stack of the code that walks the tree.
constexpr std::size_t kMaxDepth = 32;

struct OperatorWord {
    FilterOperator op;
    std::string_view word;
};

// Searched linearly in both directions. The words are the file's spelling of each operator and do
// not depend on the enum's order.
constexpr std::array<OperatorWord, 13> kOperatorWords{{
    {FilterOperator::Equal, "equal"},
    {FilterOperator::NotEqual, "not-equal"},
    {FilterOperator::Less, "less"},
    {FilterOperator::LessOrEqual, "less-or-equal"},
    {FilterOperator::Greater, "greater"},
    {FilterOperator::GreaterOrEqual, "greater-or-equal"},
    {FilterOperator::Like, "like"},
    {FilterOperator::NotLike, "not-like"},
    {FilterOperator::Between, "between"},
    {FilterOperator::NotBetween, "not-between"},
    {FilterOperator::In, "in"},
    {FilterOperator::NotIn, "not-in"},
    {FilterOperator::InDatePeriod, "period"},
}};

// Indexed by the GroupOperator value in both directions, so this list must keep the enum's order:
// And, Or, NotAnd, NotOr.
constexpr std::array<std::string_view, 4> kGroupWords{"and", "or", "not-and", "not-or"};

// Paired by index with allDatePeriods, so the two arrays must list the periods in the same order.
constexpr std::array<std::string_view, allDatePeriods.size()> kPeriodWords{
    "today",      "yesterday",          "this-week", "last-week", "earlier-this-week", "this-month",
    "last-month", "earlier-this-month", "this-year", "last-year", "earlier-this-year",
};

// quoted tells a quoted token from a bare one with the same text. So a quoted "null" is a text and
// not the null value, and a quoted first word is never taken as a keyword.
struct Token {
    std::string text;
    bool quoted = false;
};

// Has no base class, so it must not leave parse, which catches it and rewrites it as
// FilterFileError with the line number.
class LineError {
public:
    explicit LineError(std::string text) : message(std::move(text)) {}
    std::string message;
};

// A backslash at the very end of a line reaches here as '\0' and is refused like any other unknown
// escape.
char unescaped(char escaped) {
    switch (escaped) {
        case '"':
        case '\\':
            return escaped;
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            throw LineError("only \\\", \\\\, \\n, \\r and \\t may follow a backslash");
    }
}

// Blanks and tabs separate tokens, and a '#' outside quotes ends the line, so "group and # top"
// gives two tokens. A bare token runs to the next blank or tab, so a '#' or '"' inside it stays
// part of it.
std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        if (line[i] == '#') {
            break;
        }
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    token.text += unescaped(i == line.size() ? '\0' : line[i]);
                    ++i;
                } else {
                    token.text += c;
                }
            }
            if (!closed) {
                throw LineError("a quoted text is not closed");
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                token.text += line[i++];
            }
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// The inverse of tokenize's escapes: a quote or backslash gets a backslash, newline, return and
// tab become \n, \r and \t, and every other byte passes unchanged.
std::string quotedText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
            case '\\':
                out += '\\';
                out += c;
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + '"';
}

std::string utf8Of(const QString& text) {
    return text.toUtf8().toStdString();
}

// Searches all kGridColumnLimit columns, the set columns included, so a file may name SESSION_NO
// or LOCATION. Nothing here checks whether a grid shows that column.
int columnOfField(std::string_view field) {
    for (int i = 0; i < kGridColumnLimit; ++i) {
        if (gridColumn(i).fieldName == field) {
            return i;
        }
    }
    throw LineError("there is no grid column with the field \"" + std::string(field) + "\"");
}

FilterOperator operatorOfWord(std::string_view word) {
    for (const auto& entry : kOperatorWords) {
        if (entry.word == word) {
            return entry.op;
        }
    }
    throw LineError("unknown operator \"" + std::string(word) + "\"");
}

// Would return an empty word for an operator missing from kOperatorWords, but all thirteen
// enumerators are listed.
std::string_view wordOfOperator(FilterOperator op) {
    for (const auto& entry : kOperatorWords) {
        if (entry.op == op) {
            return entry.word;
        }
    }
    return {};
}

GroupOperator groupOfWord(std::string_view word) {
    for (std::size_t i = 0; i < kGroupWords.size(); ++i) {
        if (kGroupWords[i] == word) {
            return static_cast<GroupOperator>(i);
        }
    }
    throw LineError("unknown group kind \"" + std::string(word) + "\"");
}

DatePeriod periodOfWord(std::string_view word) {
    for (std::size_t i = 0; i < kPeriodWords.size(); ++i) {
        if (kPeriodWords[i] == word) {
            return allDatePeriods[i];
        }
    }
    throw LineError("unknown date period \"" + std::string(word) + "\"");
}

std::string_view wordOfPeriod(DatePeriod period) {
    for (std::size_t i = 0; i < allDatePeriods.size(); ++i) {
        if (allDatePeriods[i] == period) {
            return kPeriodWords[i];
        }
    }
    return {};
}

// The column's kind decides the syntax: texts are quoted, numbers and dates are bare. An unquoted
// null is the null value for any kind.
Value readValue(const Token& token, FieldKind kind) {
    if (!token.quoted && token.text == "null") {
        return {};
    }
    if (kind == FieldKind::String) {
        if (!token.quoted) {
            throw LineError("a text value must be quoted: " + token.text);
        }
        // A character that storedFromText cannot convert makes the whole line fail, rather than
        // being altered.
        const auto stored = storedFromText(QString::fromUtf8(token.text));
        if (!stored) {
            throw LineError("the text " + quotedText(token.text) +
                            " has a character the log cannot hold");
        }
        return Value::text(*stored);
    }
    const auto wrong = [&token] { return LineError("not a value of the column: " + token.text); };
    if (token.quoted) {
        throw wrong();
    }
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    if (kind == FieldKind::SmallInt) {
        std::int16_t number = 0;
        // from_chars must take the whole token. "12x" leaves ptr short of last, "40000" overflows
        // std::int16_t, and a leading '+' is not accepted.
        const auto result = std::from_chars(first, last, number);
        if (result.ec != std::errc() || result.ptr != last) {
            throw wrong();
        }
        return Value::smallInt(number);
    }
    if (kind == FieldKind::Float) {
        double number = 0;
        // Fixed format only, matching writeValue, so "1e3" stops at 'e' and is refused. Infinities
        // and NaN are refused by the isfinite test.
        const auto result = std::from_chars(first, last, number, std::chars_format::fixed);
        if (result.ec != std::errc() || result.ptr != last || !std::isfinite(number)) {
            throw wrong();
        }
        return Value::number(number);
    }
    // A date must be exactly YYYY-MM-DD with zero-padded parts, and the three numbers must also
    // pass Date::isValid.
    int year = 0;
    int month = 0;
    int day = 0;
    if (token.text.size() != 10 || token.text[4] != '-' || token.text[7] != '-' ||
        std::from_chars(first, first + 4, year).ptr != first + 4 ||
        std::from_chars(first + 5, first + 7, month).ptr != first + 7 ||
        std::from_chars(first + 8, last, day).ptr != last || !Date::isValid(year, month, day)) {
        throw wrong();
    }
    return Value::date(Date::fromYmd(year, month, day));
}

std::string writeValue(const Value& value) {
    if (value.isNull()) {
        return "null";
    }
    if (value.isText()) {
        return quotedText(utf8Of(textFromStored(value.asText())));
    }
    if (value.isNumber()) {
        // The shortest text that reads back as the same double, never in exponent form.
        std::array<char, 400> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                          value.asNumber(), std::chars_format::fixed);
        return std::string(buffer.data(), result.ptr);
    }
    return value.AsString();
}

// A condition line's tokens after "condition": FIELD OPERATOR VALUE... [text "VALUE TEXT"].
FilterCondition readCondition(const std::vector<Token>& tokens) {
    // tokens[0] is the word "condition", tokens[1] the field and tokens[2] the operator; any
    // values start at index 3.
    if (tokens.size() < 3) {
        throw LineError("a condition needs a field and an operator");
    }
    const int column = columnOfField(tokens[1].text);
    const FilterOperator op = operatorOfWord(tokens[2].text);
    if (op == FilterOperator::InDatePeriod) {
        if (tokens.size() != 4) {
            throw LineError("a period condition needs one period");
        }
        // kDate is index 0, the BTN_DATE column.
        if (column != kDate) {
            throw LineError("relative dates apply to BTN_DATE only");
        }
        return FilterCondition::inPeriod(column, periodOfWord(tokens[3].text));
    }
    std::size_t end = tokens.size();
    std::optional<std::string> valueText;
    // A trailing bare "text" followed by a quoted token is the description. It is removed before
    // the values are read, so `equal "a" text "b"` has the single value "a".
    if (end >= 2 && !tokens[end - 2].quoted && tokens[end - 2].text == "text") {
        if (!tokens[end - 1].quoted) {
            throw LineError("the value text must be quoted");
        }
        valueText = tokens[end - 1].text;
        end -= 2;
    }
    // A LIKE pattern is matched against the value's display text, so it is a text on any column.
    const bool like = op == FilterOperator::Like || op == FilterOperator::NotLike;
    const FieldKind kind = like ? FieldKind::String : columnKind(column);
    std::vector<Value> values;
    for (std::size_t i = 3; i < end; ++i) {
        values.push_back(readValue(tokens[i], kind));
    }
    FilterCondition condition;
    switch (op) {
        case FilterOperator::Between:
        case FilterOperator::NotBetween:
            // Exactly two non-null bounds are required before the factory is called.
            if (values.size() != 2 || values[0].isNull() || values[1].isNull()) {
                throw LineError("a between condition needs two bounds");
            }
            condition = FilterCondition::between(column, values[0], values[1],
                                                 op == FilterOperator::NotBetween);
            break;
        case FilterOperator::In:
        case FilterOperator::NotIn:
            if (values.empty()) {
                throw LineError("an in condition needs at least one value");
            }
            condition = FilterCondition::in(column, values, op == FilterOperator::NotIn);
            break;
        default:
            if (values.size() != 1) {
                throw LineError("the operator takes one value");
            }
            if (values[0].isNull() && op != FilterOperator::Equal &&
                op != FilterOperator::NotEqual) {
                throw LineError("only equal and not-equal take null");
            }
            condition = FilterCondition::compare(column, op, values[0]);
            break;
    }
    // A stored text replaces the one the factory made, so the description that was saved is the
    // one shown. Without a stored text, the factory's text stands.
    if (valueText) {
        condition.valueText = QString::fromUtf8(*valueText);
    }
    // kGridColumnLimit admits a set's columns. A std::invalid_argument thrown from here or from a
    // factory reaches parse's second handler.
    validateCondition(condition, kGridColumnLimit);
    return condition;
}

void writeGroup(const FilterGroup& group, int depth, std::ostringstream& out) {
    // Each level indents two spaces more. Conditions sit one step in from their group line, as
    // deep as a nested group's line, and reading ignores indentation.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out << indent << "group " << kGroupWords[static_cast<std::size_t>(group.op)] << '\n';
    for (const FilterNode& child : group.children) {
        if (child.isGroup()) {
            writeGroup(child.group(), depth + 1, out);
            continue;
        }
        const FilterCondition& condition = child.condition();
        out << indent << "  condition " << gridColumn(condition.column).fieldName << ' '
            << wordOfOperator(condition.op);
        if (condition.op == FilterOperator::InDatePeriod) {
            out << ' ' << wordOfPeriod(condition.period) << '\n';
            continue;
        }
        for (const Value& value : condition.values) {
            out << ' ' << writeValue(value);
        }
        // Every condition except a period condition is written with its text, e.g. `  condition
        // TRANS_TYPE equal "Tabs" text "Tabs"`, so a round trip keeps valueText as it was.
        out << " text " << quotedText(utf8Of(condition.valueText)) << '\n';
    }
    out << indent << "end\n";
}

FilterGroup parse(std::string_view content) {
    // open is the stack of groups whose "end" has not yet come. root is set when the outermost one
    // closes, and any line after that is refused.
    std::vector<FilterGroup> open;
    std::optional<FilterGroup> root;
    bool headerSeen = false;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t stop = content.find('\n', start);
        if (stop == std::string_view::npos) {
            stop = content.size();
        }
        std::string_view line = content.substr(start, stop - start);
        start = stop + 1;
        ++lineNumber;
        // Strips the '\r' of a CRLF line ending, so files with either line ending read the same.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        try {
            const std::vector<Token> tokens = tokenize(line);
            // Blank and comment-only lines are skipped anywhere, including before the header.
            if (tokens.empty()) {
                continue;
            }
            const std::string word = tokens[0].quoted ? std::string() : tokens[0].text;
            if (!headerSeen) {
                if (word != kMagic || tokens.size() != 2) {
                    throw LineError("the file does not start with \"clavix-filter 1\"");
                }
                if (tokens[1].text != std::to_string(kVersion)) {
                    throw LineError("version " + tokens[1].text +
                                    " is not one this program reads (it reads version 1)");
                }
                headerSeen = true;
            } else if (root) {
                throw LineError("nothing may follow the end of the outermost group");
            } else if (word == "group") {
                if (tokens.size() != 2) {
                    throw LineError("a group line is \"group\" and its kind");
                }
                // open.size() is the current nesting depth. At kMaxDepth the next group line is
                // refused, so no tree deeper than 32 groups is built.
                if (open.size() == kMaxDepth) {
                    throw LineError("groups nest too deep");
                }
                open.push_back({groupOfWord(tokens[1].text), {}});
            } else if (word == "condition") {
                if (open.empty()) {
                    throw LineError("a condition must stand inside a group");
                }
                open.back().children.emplace_back(readCondition(tokens));
            } else if (word == "end") {
                if (open.empty() || tokens.size() != 1) {
                    throw LineError("\"end\" closes no group");
                }
                // A closed group is moved into its parent, or becomes the root if it was the
                // outermost.
                FilterGroup done = std::move(open.back());
                open.pop_back();
                if (open.empty()) {
                    root = std::move(done);
                } else {
                    open.back().children.emplace_back(std::move(done));
                }
            } else {
                throw LineError("unknown line \"" + std::string(line) + "\"");
            }
        } catch (const LineError& error) {
            throw FilterFileError("Filter file, line " + std::to_string(lineNumber) + ": " +
                                  escapedControls(error.message));
        } catch (const std::invalid_argument& error) {
            throw FilterFileError("Filter file, line " + std::to_string(lineNumber) + ": " +
                                  escapedControls(error.what()));
        }
    }
    // A file of only blank or comment lines also ends here.
    if (!headerSeen) {
        throw FilterFileError("Filter file, line 1: the file is empty");
    }
    // lineNumber is the count of lines read, so this message names the last line.
    if (!root) {
        throw FilterFileError("Filter file, line " + std::to_string(lineNumber) +
                              ": the file ends before its outermost group is closed");
    }
    // This check covers the whole tree after parsing, so its message names no line.
    try {
        validateFilter(*root, kGridColumnLimit);
    } catch (const std::invalid_argument& error) {
        throw FilterFileError("Filter file: " + escapedControls(error.what()));
    }
    return std::move(*root);
}

}  // namespace

FilterGroup readFilter(std::string_view content) {
    // The decoded text is discarded. Decoding only proves the bytes are UTF-8, and parse works on
    // the original bytes.
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded =
        decoder(QByteArrayView(content.data(), static_cast<qsizetype>(content.size())));
    if (decoder.hasError()) {
        throw FilterFileError("Filter file: the file is not UTF-8 text");
    }
    return parse(content);
}

std::string writeFilter(const FilterGroup& root) {
    std::ostringstream out;
    out << kMagic << ' ' << kVersion << '\n';
    writeGroup(root, 0, out);
    return out.str();
}

FilterGroup loadFilterFile(const std::filesystem::path& path) {
    try {
        // readWholeFile is given the size limit. Its FileAccessError becomes FilterFileError, so
        // callers catch a single type.
        return readFilter(readWholeFile(path, kMaxFilterFileSize, "filter file"));
    } catch (const FileAccessError& error) {
        throw FilterFileError(error.what());
    }
}

void saveFilterFile(const std::filesystem::path& path, const FilterGroup& root) {
    const std::string content = writeFilter(root);
    try {
        // The path is converted to a QString through its UTF-16 form. As in loading, a
        // FileAccessError is rethrown as FilterFileError.
        saveFileBytes(QString::fromStdU16String(path.u16string()),
                      QByteArrayView(content.data(), static_cast<qsizetype>(content.size())));
    } catch (const FileAccessError& error) {
        throw FilterFileError(error.what());
    }
}

}  // namespace clavix
