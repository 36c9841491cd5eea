// script_commands.h - the table of script commands: each command's words, its arguments and
// a line of help, read by the script reader and printed by --help.
//
// A grammar is written as in the README: lower-case words are written as they stand (a word
// with `|` is one of its choices), upper-case words are arguments (S seconds, N frames,
// TARGET, VALUE, AMOUNT, KEY, NAME, TAG, SCENE, TEXT). A line belongs to the entry whose fixed words
// it matches; the entry's reader then turns the arguments into a Command.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "script/script_tokens.h"

namespace runner {

struct Command;
class ArgumentReader;

struct CommandSpec {
  std::string_view grammar;
  std::string_view help;
  void (*read)(ArgumentReader&);
};

// --- The table ------------------------------------------------------------------------------------
// Every command, in the order the README and --help list them.
const std::vector<CommandSpec>& scriptCommands();

// The commands for --help: one "  GRAMMAR  help" line each.
std::string scriptCommandHelp();

// --- Reading one line -----------------------------------------------------------------------------
// Fills `cmd` from a line's words (at least one). Returns "" when the line is a command,
// else why not.
std::string readCommand(const std::vector<Word>& words, Command& cmd);

// Quotes a word or line for a message: at most `kQuotedPrefix` characters, then "...", so a
// megabyte-long name never floods the output.
constexpr size_t kQuotedPrefix = 80;
std::string quotedPrefix(std::string_view text);
std::string bounded(std::string_view text);  // the same prefix without the quotes

}  // namespace runner
