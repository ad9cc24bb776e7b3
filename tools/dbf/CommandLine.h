#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "DbfRequest.h"

namespace clavix {

// clavix-dbf's command line as two tables: the options, each filling one field of the request,
// and the commands, each naming the options it takes. A new option or command is a row; the
// parser, the usage text and the manual page's test all read these rows.

// A value the option does not take; the message is a whole sentence naming the value.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OptionRow {
    std::string_view word{};       // "--session"
    std::string_view valueName{};  // "SESSION"; empty for a switch
    std::string_view help{};
    bool repeatable = false;
    void (*apply)(DbfRequest& request, const std::string& value) = nullptr;
};

struct CommandRow {
    std::string_view name{};                  // "report"
    std::string_view operand{};               // "FILE" or "FOLDER"
    std::vector<std::string_view> options{};  // words of the option table, in usage order
    std::vector<std::string_view> required{};
    std::string_view help{};
    int (*run)(const DbfRequest& request, std::ostream& out, std::ostream& notes) = nullptr;
};

// Every option any command takes.
const std::vector<OptionRow>& optionTable();

// The words --measure takes, as the summary names its measures.
const std::vector<std::string_view>& summaryMeasureNames();

struct ParsedCommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };
    Action action = Action::Fail;
    const CommandRow* command = nullptr;
    DbfRequest request{};
    std::string error{};  // for Fail: one sentence naming the word that is wrong
};

// "COMMAND OPERAND [OPTION [VALUE]]...", or --help / -h, or --version / -v alone. Fails on an
// unknown command or option, an option the command does not take, one given twice that is not
// repeatable, a missing value or operand, a bad value and a missing required option.
ParsedCommandLine parseCommandLine(const std::vector<CommandRow>& commands,
                                   const std::vector<std::string>& args);

// The --help text: every command's synopsis and line of help, then every option's.
std::string usageText(const std::vector<CommandRow>& commands);

}  // namespace clavix
