// CWin32CheatSystem: the typed debug console: its input line, its command table, the line splitting and dispatch, and the commands.
#pragma once

#include <cstdint>
#include <string_view>

class CWin32CheatSystem;

// One command of the console.
struct DebugCommand {
  char name[32];  // empty: the end of the table
  // Argument 0 is the command word; every command answers 1.
  int (CWin32CheatSystem::*handler)(int argumentCount, char* arguments[]);
  char argumentHelp[512];
  char description[1024];  // never printed
};

// Splits line in place at spaces into at most maxArguments words: each word
// is ended where its space was and its start stored in arguments. Runs of
// spaces make no empty words; words past maxArguments are left unsplit and
// not counted. The number of words.
int SplitCommandLine(char* line, char* arguments[], int maxArguments);

class CWin32CheatSystem {
 public:
  static constexpr int kInputLineSize = 1024;
  static constexpr int kMaxArguments = 64;
  static constexpr const char* kSystemTag = "[SYSTEM]";
  static constexpr const char* kCommandTag = "[DEBUG COMMAND]";
  // The name every hero made by "addhero" starts with.
  static constexpr const char* kAddedHeroName = "DEBUG";

  // The rows "?", "help", "exit" and "addhero", then the empty end record.
  static const DebugCommand kCommands[];

  CWin32CheatSystem() = default;
  CWin32CheatSystem(const CWin32CheatSystem&) = delete;
  CWin32CheatSystem& operator=(const CWin32CheatSystem&) = delete;

  // The console-open flag that opening sets and closing clears (the debug
  // system's); null: the console has none.
  void SetConsoleFlag(int32_t* consoleOpen) { consoleOpen_ = consoleOpen; }
  bool IsOpen() const { return consoleOpen_ != nullptr && *consoleOpen_ != 0; }

  // Sets the flag, starts an empty line and says so in the debug print.
  void Open();
  // Clears the flag and the whole line and says so in the debug print.
  void Close();

  // Appends typed text to the line; control bytes are dropped, and the line
  // never holds more than 1023 characters and its zero.
  void Type(std::string_view text);
  // Takes back the line's last character (a whole UTF-8 sequence).
  void Backspace();
  // Runs the line as a command, then starts an empty line; the command's
  // answer, 0 when none ran.
  int Submit();
  // Splits the line and runs the command whose name is its first word; an
  // unknown word gets a debug print line. The line is changed by the split.
  int RunLine(char* line);

  // The table's record of that name; null when there is none.
  static const DebugCommand* FindCommand(const char* name);

  int CmdHelp(int argumentCount, char* arguments[]);
  int CmdExit(int argumentCount, char* arguments[]);
  int CmdAddDori(int argumentCount, char* arguments[]);

  // Zero-filled; always ends inside itself.
  char inputLine[kInputLineSize] = {};

 private:
  int32_t* consoleOpen_ = nullptr;
};
