/*
 * Parses clavix-dbf's arguments against optionTable and the commands the caller passes in, and
 * builds the help text from the same rows. parseCommandLine picks the command by the first word
 * and takes the second as its FILE or FOLDER operand. It then walks the options, checking each
 * word against the table, the command's list and the repeat rule, and applies its value to the
 * request. The value parsers below throw CommandLineError, which becomes a Fail result carrying
 * the message. Required options and conflicts between options are checked only after every option
 * has been read. usageText and synopsis list each command's options in the command's own order.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>

#include "FileAccess.h"

namespace clavix {

namespace {

// The word goes between double quotes with its control characters escaped by escapedControls, so
// an error message shows exactly what was typed.
std::string inQuotes(std::string_view word) {
    // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) on a literal + temporary.
    std::string quoted(1, '"');
    quoted += escapedControls(word);
    quoted += '"';
    return quoted;
}

int minutesOf(const std::string& text) {
    int minutes = 0;
    // The whole text must be the number: "15" gives 15, while "15m" stops at "m" and an empty text
    // gives an error. Whether the width is one the chart offers is checked later, by the tracker.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw CommandLineError("The option \"--slot\" takes a number of minutes, not " +
                               inQuotes(text) + ".");
    }
    return minutes;
}

std::string measureOf(const std::string& text) {
    const auto& names = summaryMeasureNames();
    // The word must match one of summaryMeasureNames exactly, letter case included.
    if (std::find(names.begin(), names.end(), text) != names.end()) {
        return text;
    }
    throw CommandLineError(
        "The option \"--measure\" takes presses, orders, transactions or per-100-orders, not " +
        inQuotes(text) + ".");
}

LocationChoice locationsOf(const std::string& text) {
    if (text == "all") {
        return {LocationChoice::Kind::All, {}};
    }
    LocationChoice choice{LocationChoice::Kind::Named, {}};
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // When no comma follows, comma - start is huge and substr takes the rest of the text.
        // "A,B" gives "A" and then "B". "A,,B", a trailing comma or an empty text gives an empty
        // name, which is refused.
        std::string name = text.substr(start, comma - start);
        if (name.empty()) {
            throw CommandLineError(
                "The option \"--locations\" takes location names separated by commas, or all, "
                "not " +
                inQuotes(text) + ".");
        }
        choice.names.push_back(std::move(name));
        if (comma == std::string::npos) {
            return choice;
        }
        start = comma + 1;
    }
}

std::optional<int> sessionNumberOf(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be the number, at most five characters long: "12" gives 12, while "",
    // "12a" and "123456" give nothing.
    if (text.empty() || text.size() > 5 || error != std::errc() ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

SessionChoice sessionsOf(const std::string& text) {
    if (text == "all") {
        return SessionChoice::all();
    }
    const std::size_t dash = text.find('-');
    // Without a dash, substr(0, npos) is the whole text and last equals first. "3-7" gives 3 to 7.
    // "7-3", "3-" and "-" are refused.
    const auto first = sessionNumberOf(std::string_view(text).substr(0, dash));
    const auto last = dash == std::string::npos
                          ? first
                          : sessionNumberOf(std::string_view(text).substr(dash + 1));
    if (!first || !last || *first > *last) {
        throw CommandLineError(
            "The option \"--sessions\" takes a session number N, a range N-M (N not above M) or "
            "all, not " +
            inQuotes(text) + ".");
    }
    return SessionChoice::numbers(*first, *last);
}

Date dateOf(std::string_view option, const std::string& text) {
    int year = 0;
    int month = 0;
    int day = 0;
    // Each field must fill exactly its width with digits. A leading sign is refused explicitly,
    // because from_chars would accept "-".
    const auto number = [&text](std::size_t at, std::size_t length, int& value) {
        const char* begin = text.data() + at;
        const auto [end, error] = std::from_chars(begin, begin + length, value);
        return error == std::errc() && end == begin + length && *begin != '-' && *begin != '+';
    };
    // The length and the dash positions are checked first, so the fixed offsets stay inside the
    // text. A month and day that parse but do not exist, such as 02-30, are refused by
    // Date::isValid.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !number(0, 4, year) ||
        !number(5, 2, month) || !number(8, 2, day) || !Date::isValid(year, month, day)) {
        throw CommandLineError("The option " + inQuotes(option) +
                               " takes a date as YYYY-MM-DD, not " + inQuotes(text) + ".");
    }
    return Date::fromYmd(year, month, day);
}

// What the options say together that none says alone.
std::optional<std::string> conflictOf(const DbfRequest& request) {
    if (request.since && request.until && *request.since > *request.until) {
        return "The date of \"--since\" is after the date of \"--until\".";
    }
    // --session names one session, so any option that chooses a set of sessions is refused
    // alongside it.
    if (request.sessionFile && request.asksForSet()) {
        return "The option \"--session\" chooses one session; it does not go with "
               "\"--locations\", \"--sessions\", \"--since\" or \"--until\".";
    }
    return std::nullopt;
}

const OptionRow* findOption(std::string_view word) {
    const auto& options = optionTable();
    const auto found = std::find_if(options.begin(), options.end(),
                                    [word](const OptionRow& row) { return row.word == word; });
    // Null for a word that is not in the table.
    return found == options.end() ? nullptr : &*found;
}

bool takes(const CommandRow& command, std::string_view word) {
    return std::find(command.options.begin(), command.options.end(), word) != command.options.end();
}

ParsedCommandLine failure(std::string message) {
    return {.action = ParsedCommandLine::Action::Fail, .error = std::move(message)};
}

// "clavix-dbf report FOLDER [--session SESSION]... --pdf OUT.pdf", wrapped under its operand
// to fit a terminal of 80 columns.
std::string synopsis(const CommandRow& command) {
    const std::string head = "  clavix-dbf " + std::string(command.name) + " ";
    std::string text = head + std::string(command.operand);
    std::size_t lineStart = 0;
    for (const std::string_view word : command.options) {
        // Each word a command lists is expected to be a row of optionTable.
        const OptionRow& option = *findOption(word);
        const bool required = std::find(command.required.begin(), command.required.end(), word) !=
                              command.required.end();
        // A required option is shown without brackets, and a repeatable one gets "..." after them,
        // for example "[--group CAPTION]...".
        std::string part(required ? "" : "[");
        part += word;
        if (!option.valueName.empty()) {
            part += ' ';
            part += option.valueName;
        }
        if (!required) {
            part += ']';
        }
        if (option.repeatable) {
            part += "...";
        }
        // lineStart marks where the current line begins. When a blank and the part would pass 79
        // columns, a new line starts, indented by the head's width so the parts line up under the
        // operand. For report the head "  clavix-dbf report " is 20 columns.
        if (text.size() - lineStart + 1 + part.size() > 79) {
            text += "\n";
            lineStart = text.size();
            text.append(head.size(), ' ');
        } else {
            text += ' ';
        }
        text += part;
    }
    return text;
}

}  // namespace

const std::vector<OptionRow>& optionTable() {
    // Built once on the first call; every later call returns the same table. --pdf and --png both
    // fill outputFile.
    static const std::vector<OptionRow> table = {
        {.word = "--session",
         .valueName = "SESSION",
         .help = "the session to load: its number, file name or path; else the last one",
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.sessionFile = value; }},
        {.word = "--locations",
         .valueName = "NAMES",
         .help = "a set over the locations of FOLDER's location list: NAME,... or all",
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.locations = locationsOf(value); }},
        {.word = "--sessions",
         .valueName = "N|N-M|all",
         .help = "a set of each location's sessions: one number, a range or all",
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.sessions = sessionsOf(value); }},
        {.word = "--since",
         .valueName = "DATE",
         .help = "a set of the sessions whose trading date is DATE (YYYY-MM-DD) or later",
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.since = dateOf("--since", value); }},
        {.word = "--until",
         .valueName = "DATE",
         .help = "a set of the sessions whose trading date is DATE (YYYY-MM-DD) or earlier",
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.until = dateOf("--until", value); }},
        {.word = "--summary",
         .valueName = "",
         .help = "only the session number and the record count, as the status bar shows them",
         .apply = [](DbfRequest& request, const std::string&) { request.summary = true; }},
        {.word = "--filter",
         .valueName = "FILTER",
         .help = "apply a filter file as the filter builder saves it, and switch it on",
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.filterFile = value; }},
        {.word = "--group",
         .valueName = "CAPTION",
         .help = "group by the grid column captioned so (any letter case); repeat it to nest",
         .repeatable = true,
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.groupCaptions.push_back(value); }},
        {.word = "--expand-all",
         .valueName = "",
         .help = "open every group; without it only the group rows are printed",
         .apply = [](DbfRequest& request, const std::string&) { request.expandAll = true; }},
        {.word = "--describe",
         .valueName = "",
         .help = "print the filter's description alone",
         .apply = [](DbfRequest& request, const std::string&) { request.describeOnly = true; }},
        {.word = "--slot",
         .valueName = "MIN",
         .help = "the slot width in minutes: 5, 15, 30 or 60; else picked from the day's span",
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.slotMinutes = minutesOf(value); }},
        {.word = "--by",
         .valueName = "CAPTION",
         .help = "split the presses by the grid column captioned so (any letter case)",
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.splitCaption = value; }},
        {.word = "--down",
         .valueName = "CAPTION",
         .help = "count down by the grid column captioned so (any letter case)",
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.downCaption = value; }},
        {.word = "--across",
         .valueName = "CAPTION",
         .help = "and across by the column captioned so; None (the default) for totals only",
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.acrossCaption = value; }},
        {.word = "--measure",
         .valueName = "MEASURE",
         .help = "presses (the default), orders, transactions or per-100-orders",
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.measure = measureOf(value); }},
        {.word = "--pdf",
         .valueName = "OUT.pdf",
         .help = "the PDF file to write",
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.outputFile = value; }},
        {.word = "--png",
         .valueName = "OUT.png",
         .help = "also draw the chart as a PNG picture",
         .apply = [](DbfRequest& request,
                     const std::string& value) { request.outputFile = value; }},
    };
    return table;
}

const std::vector<std::string_view>& summaryMeasureNames() {
    static const std::vector<std::string_view> names = {"presses", "orders", "transactions",
                                                        "per-100-orders"};
    return names;
}

ParsedCommandLine parseCommandLine(const std::vector<CommandRow>& commands,
                                   const std::vector<std::string>& args) {
    if (args.empty()) {
        return failure("No command given.");
    }
    // Help and version are recognised only as the sole word; anywhere else they are looked up as
    // options.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        return {.action = ParsedCommandLine::Action::ShowHelp};
    }
    if (args.size() == 1 && (args[0] == "--version" || args[0] == "-v")) {
        return {.action = ParsedCommandLine::Action::ShowVersion};
    }
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const CommandRow& row) { return row.name == args[0]; });
    if (command == commands.end()) {
        return failure("Unknown command " + inQuotes(args[0]) + ".");
    }
    const std::string name(command->name);
    // A missing operand, or an option word in its place, fails. For example "report --pdf OUT.pdf"
    // fails as "needs a FOLDER".
    if (args.size() < 2 || args[1].starts_with("--")) {
        return failure("The command " + name + " needs a " + std::string(command->operand) + ".");
    }
    ParsedCommandLine parsed{.action = ParsedCommandLine::Action::Run, .command = &*command};
    parsed.request.command = name;
    (command->operand == "FILE" ? parsed.request.file : parsed.request.folder) = args[1];
    // Option words seen so far, used both for the duplicate check and for the required check after
    // the loop.
    std::vector<std::string_view> given;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& word = args[i];
        const OptionRow* option = findOption(word);
        if (option == nullptr || !takes(*command, word)) {
            // A word starting with "-" is reported as a wrong option; any other word is reported
            // as an operand too many.
            return failure(word.starts_with("-")
                               ? "The command " + name + " has no option " + inQuotes(word) + "."
                               : "The command " + name + " takes one " +
                                     std::string(command->operand) + "; " + inQuotes(word) +
                                     " is one too many.");
        }
        if (!option->repeatable &&
            std::find(given.begin(), given.end(), option->word) != given.end()) {
            return failure("The option " + inQuotes(word) + " is given twice.");
        }
        given.push_back(option->word);
        std::string value;
        if (!option->valueName.empty()) {
            // A following word starting with "--" is taken as the next option, so a value cannot
            // begin with "--". A value such as "-5" is still taken.
            if (i + 1 == args.size() || args[i + 1].starts_with("--")) {
                return failure("The option " + inQuotes(word) +
                               " needs a value: " + std::string(option->valueName) + ".");
            }
            // The increment skips past the value, so the loop resumes at the next option word.
            value = args[++i];
        }
        try {
            // A switch is applied with an empty value.
            option->apply(parsed.request, value);
        } catch (const CommandLineError& error) {
            return failure(error.what());
        }
    }
    // Checked after every option is read, so options may come in any order.
    for (const std::string_view required : command->required) {
        if (std::find(given.begin(), given.end(), required) == given.end()) {
            return failure("The command " + name + " needs the option " + inQuotes(required) + ".");
        }
    }
    // Conflicts are checked last, once every value has been parsed into the request.
    if (auto conflict = conflictOf(parsed.request)) {
        return failure(std::move(*conflict));
    }
    return parsed;
}

std::string usageText(const std::vector<CommandRow>& commands) {
    std::string text = "Usage:\n";
    for (const CommandRow& command : commands) {
        text += synopsis(command) + "\n      " + std::string(command.help) + "\n";
    }
    text += "  clavix-dbf --help | --version\n\nOptions:\n";
    for (const OptionRow& option : optionTable()) {
        const bool anyTakes =
            std::any_of(commands.begin(), commands.end(),
                        [&](const CommandRow& c) { return takes(c, option.word); });
        // Options that none of these commands takes are left out of the help.
        if (!anyTakes) {
            continue;
        }
        std::string words(option.word);
        if (!option.valueName.empty()) {
            words += ' ';
            words += option.valueName;
        }
        // Pads the option to 20 columns, or to its own length plus two when longer. "--session
        // SESSION" (17) is padded to 20, and "--sessions N|N-M|all" (20) to 22.
        words.resize(std::max<std::size_t>(words.size() + 2, 20), ' ');
        text += "  ";
        text += words;
        text += option.help;
        text += '\n';
    }
    text +=
        "\nExit status: 0 done, 1 failed (the error is the last line on standard error),\n"
        "2 wrong command line. See clavix-dbf(1).\n";
    return text;
}

}  // namespace clavix
