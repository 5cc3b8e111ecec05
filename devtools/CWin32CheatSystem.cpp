// The typed debug console: line editing, splitting and dispatch, and the help, exit and add-hero commands.
#include "devtools/CWin32CheatSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "compat/win32/Random.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Font.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "world/chars/CCharDori.h"

namespace cwin32cheatsystem {

// Runs a typed debug console. Type and Backspace edit inputLine as UTF-8, and Submit hands a copy
// to RunLine, which splits it in place, looks the first word up in kCommands and calls that row's
// handler. Handlers return 1 even when they only print a complaint, while a blank line or an
// unknown command gives 0. Open and Close set the shared console flag, when there is one, and
// clear the line.
constexpr int kMainLayer = 1;
constexpr int kFacingDown = 2;
constexpr int kRandomParts = 5;
// The item range of each worn part; the item is its start plus 0 to 9.
constexpr int32_t kPartItemBase[kRandomParts] = {96, 128, 160, 32, 192};
// The index just after the random parts 0 to 4, so the loop in CmdAddDori never fills it and it is
// set on its own.
constexpr int kRidePart = 5;
// Copied in this order over the first entries of the hero's base status.
constexpr int32_t kAddedHeroStatus[] = {10000, 1, 10000000};

// A decimal number, 0 when the text is none; beyond the int range it stays
// at the range's end, where no player slot is.
int ParseInt(const char* text) {
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // strtol stops at the first character that does not fit, so "3x" gives 3, while "x3" moves
  // nothing and gives 0.
  if (end == text) return 0;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace cwin32cheatsystem

// FindCommand and CmdHelp walk this table until a row with an empty name, so that row must stay
// last. The "addhero" row must keep its name too, because CmdAddDori looks it up for its help
// text.
const DebugCommand CWin32CheatSystem::kCommands[] = {
    {"?", &CWin32CheatSystem::CmdHelp, "No Argument", "Help Open"},
    {"help", &CWin32CheatSystem::CmdHelp, "No Argument", "Help Open"},
    {"exit", &CWin32CheatSystem::CmdExit, "No Argument", "Debug Command Exit"},
    {"addhero", &CWin32CheatSystem::CmdAddDori, "1st:ID(int) , 2nd:Name(char)", "ヒーロー追加"},
    {"", nullptr, "", ""},
};

// Splits in place: the results point into `line`, which must outlive them. "addhero  2 Bob" gives
// "addhero", "2" and "Bob", as runs of spaces count as one. When maxArguments is reached the last
// word is still closed with a NUL and the rest of the line is ignored.
int SplitCommandLine(char* line, char* arguments[], int maxArguments) {
  if (line == nullptr || arguments == nullptr) return 0;
  int count = 0;
  char* cursor = line;
  while (count < maxArguments) {
    while (*cursor == ' ') ++cursor;
    if (*cursor == '\0') break;
    arguments[count++] = cursor;
    while (*cursor != ' ' && *cursor != '\0') ++cursor;
    if (*cursor == '\0') break;
    *cursor++ = '\0';
  }
  return count;
}

void CWin32CheatSystem::Open() {
  if (consoleOpen_ != nullptr) *consoleOpen_ = 1;
  std::memset(inputLine, 0, sizeof inputLine);
  DispPrintf(kSystemTag, "OPEN Debug Command");
}

void CWin32CheatSystem::Close() {
  if (consoleOpen_ != nullptr) *consoleOpen_ = 0;
  std::memset(inputLine, 0, sizeof inputLine);
  DispPrintf(kSystemTag, "CLOSE Debug Command");
}

void CWin32CheatSystem::Type(std::string_view text) {
  size_t length = std::strlen(inputLine);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Control characters are dropped, but bytes from 0x80 up pass, since they are parts of UTF-8
    // characters.
    if (byte < 0x20 || byte == 0x7F) continue;
    // One byte is kept back for the closing NUL.
    if (length + 1 >= sizeof inputLine) break;
    inputLine[length++] = c;
  }
  // A character cut in the middle at the line's end is taken back whole.
  size_t end = length;
  while (end > 0 && (static_cast<unsigned char>(inputLine[end - 1]) & 0xC0) == 0x80) --end;
  // `end` now sits just after the last lead byte, if there is one. With E3 83 at the end, the lead
  // needs 3 bytes and only 2 are there, so the length goes back to before E3; a complete E3 83 92
  // stays.
  if (end > 0 && static_cast<unsigned char>(inputLine[end - 1]) >= 0xC0) {
    const auto lead = static_cast<unsigned char>(inputLine[end - 1]);
    const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (length - (end - 1) < need) length = end - 1;
  }
  inputLine[length] = '\0';
}

void CWin32CheatSystem::Backspace() {
  size_t length = std::strlen(inputLine);
  if (length == 0) return;
  // Steps back over continuation bytes to the start of the character: for E3 83 92 the length goes
  // from 3 to 0, removing all three bytes at once.
  --length;
  while (length > 0 && (static_cast<unsigned char>(inputLine[length]) & 0xC0) == 0x80) --length;
  inputLine[length] = '\0';
}

int CWin32CheatSystem::Submit() {
  char line[kInputLineSize];
  // Works on a copy because splitting writes NULs into the line, and the input is cleared before
  // the command runs. The arguments therefore stay valid even when a handler such as CmdExit
  // clears inputLine.
  std::memcpy(line, inputLine, sizeof line);
  line[kInputLineSize - 1] = '\0';
  std::memset(inputLine, 0, sizeof inputLine);
  return RunLine(line);
}

int CWin32CheatSystem::RunLine(char* line) {
  // The extra slot stays null, so the list ends in a null pointer even when it is full.
  char* arguments[kMaxArguments + 1] = {};
  const int count = SplitCommandLine(line, arguments, kMaxArguments);
  if (count == 0) return 0;
  if (const DebugCommand* command = FindCommand(arguments[0])) return (this->*command->handler)(count, arguments);
  DispPrintf(kCommandTag, "Unknown Command");
  return 0;
}

const DebugCommand* CWin32CheatSystem::FindCommand(const char* name) {
  for (const DebugCommand* command = kCommands; command->name[0] != '\0'; ++command) {
    // The comparison is exact, so "Help" does not find "help".
    if (std::strcmp(command->name, name) == 0) return command;
  }
  return nullptr;
}

int CWin32CheatSystem::CmdHelp(int, char*[]) {
  DispPrintf("--------Help--------");
  for (const DebugCommand* command = kCommands; command->name[0] != '\0'; ++command) {
    DispPrintf("Argument", command->argumentHelp);
    DispPrintf("Command", command->name);
  }
  DispPrintf("--------------------");
  return 1;
}

int CWin32CheatSystem::CmdExit(int, char*[]) {
  Close();
  return 1;
}

int CWin32CheatSystem::CmdAddDori(int argumentCount, char* arguments[]) {
  using namespace cwin32cheatsystem;
  // The cast gives null both when no such scene is found and when it is of another type, so one
  // check covers both.
  auto* root = dynamic_cast<CDoriZemra*>(scenes::SceneOn(kMainLayer, kSceneDoriZemra));
  if (root == nullptr) {
    DispPrintf(kCommandTag, "Not DoriZemra");
    return 1;
  }
  if (argumentCount < 2 || arguments == nullptr || arguments[1] == nullptr) {
    DispPrintf(kCommandTag, "No Argment");
    DispPrintf(kCommandTag, FindCommand("addhero")->argumentHelp);
    return 1;
  }
  // The name argument is not read: every added hero starts with one name.
  CCharDori* hero = root->CreateDori(kAddedHeroName, ParseInt(arguments[1]));
  if (hero == nullptr) return 1;
  hero->ResetForNewGame();
  hero->SetDirection(kFacingDown);
  // Each part takes one draw, so the first gets an item from 96 to 105. The draws come from the
  // process-wide generator and move the game's own random sequence on by five.
  for (int part = 0; part < kRandomParts; ++part) hero->SetEquip(part, kPartItemBase[part] + compat::rand() % 10);
  hero->SetEquip(kRidePart, -1);
  hero->SetHeldItemByIndex(0, -1);
  int32_t* status = hero->GetBaseStatus();
  for (size_t i = 0; i < std::size(kAddedHeroStatus); ++i) status[i] = kAddedHeroStatus[i];
  hero->sceneId = CCharDori::kFieldSceneId;
  // Runs once the equipment and base status above are in place.
  hero->CalcStatus();
  hero->SetPosition(100.0f, 100.0f);
  return 1;
}
