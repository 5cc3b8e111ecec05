// CPrincessCtrlSet: the princess mode's button bits of a frame and its event-script runners - two scroll-keyed event lists, the stage and common label scripts - with the windows, choice and pictures the scripts drive.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "modes/princess/control/PrincessControlWindows.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"

class CPrincessCtrlSet;
class CPrincessFeature;
class CPrincessPlayer;
class CRealTimeTable;
class CUnrealTimeTable;
struct PrincessEffect;
struct PrincessRegistry;

// One row as a command handler gets it; the texts point into the row and are
// never null.
struct PrincessCmdArgs {
  static constexpr int kTexts = 4;
  int32_t command = 0;
  int32_t param = 0;
  const char* text[kTexts] = {"", "", "", ""};
  int32_t extra = 0;
};

using PrincessCmdHandler = void (*)(CPrincessCtrlSet& set, const PrincessCmdArgs& args);
constexpr int kPrincessCommandCount = 37;
// Indexed by command number; a null entry skips the row.
using PrincessCommandTable = std::array<PrincessCmdHandler, kPrincessCommandCount>;

// What the idle test asks of the princess and the stage feature, installed by
// their own code; a check not installed answers "no" (not moving, not blocking).
struct PrincessIdlePeers {
  bool (*playerAutoMoving)(const CPrincessPlayer& player) = nullptr;
  bool (*featureBlocks)(const CPrincessFeature& feature) = nullptr;
};
void SetPrincessIdlePeers(const PrincessIdlePeers& peers);

// Runs one scroll-keyed event list.
class CPrincessCtrlRTT {
 public:
  virtual ~CPrincessCtrlRTT() = default;
  // Attaches the list, loads the file into it when a name is given, and arms the runner.
  void Load(const char* file, CRealTimeTable* list);
  // Every row due at that remaining distance whose flags allow it; true when
  // every row has been read (or there is nothing to run).
  bool Run(CPrincessCtrlSet& set, int32_t progress);

  CRealTimeTable* list = nullptr;
  bool done = true;
};

// Runs one label script.
class CPrincessCtrlUTT {
 public:
  void Load(const char* file);
  // Starts the label and arms the runner; false when the script lacks it.
  bool StartLabel(const char* label);
  // One frame of the script; true when it is done (or there is none).
  bool Run(CPrincessCtrlSet& set);

  CUnrealTimeTable* script = nullptr;
  bool done = true;
};

// The raw input of one frame.
struct PrincessRawInput {
  bool available = false;
  uint32_t keys = 0;    // bit k: logical key k held
  float stickX = 0.0f;  // -255..255
  float stickY = 0.0f;
};

class CPrincessCtrlSet {
 public:
  // Button bits.
  static constexpr uint32_t kUp = 0x1, kDown = 0x2, kLeft = 0x4, kRight = 0x8;
  static constexpr uint32_t kDecide = 0x20;
  static constexpr uint32_t kPause = 0x800;
  static constexpr int kMessageWindows = 5;
  static constexpr int kEventObjects = 8;
  static constexpr int kPendingLabelSize = 256;
  static constexpr int32_t kWaitForKey = 1;
  // Sound effects of the waits and the choice.
  static constexpr int kSoundDecide = 0, kSoundCursor = 1, kSoundRefuse = 3, kSoundNext = 9;

  // Registered in the root while it lives; installs its idle check in the services.
  CPrincessCtrlSet();
  virtual ~CPrincessCtrlSet();
  CPrincessCtrlSet(const CPrincessCtrlSet&) = delete;
  CPrincessCtrlSet& operator=(const CPrincessCtrlSet&) = delete;

  // The root's lists and scripts of the current stage attached; the common script always.
  void SetTable();
  // One frame on the platform's input.
  void Update();
  // One frame on the given input.
  void UpdateWith(const PrincessRawInput& input);
  void DrawNameEntry();
  // The key-wait and choice step; true when the scripts may run this frame.
  bool UpdateKeyWait();
  bool IsIdle() const;

  // ---- what the commands use ----
  void StartScriptLabel(const char* label);
  void StartPendingLabel();
  void SetPendingLabel(const char* label);
  const char* PendingLabel() const { return pendingLabel_.data(); }
  // Fast-forward on or off, with the one-frame waits of both scripts.
  void SetFastForward(bool on);
  void OpenMessage(int index, const TexRect& rect);
  void CloseMessage(int index);
  void SetMessageTexts(int index, const char* a, const char* b, const char* c);
  void OpenNamed(const char* name, const Vec2& position);
  void CloseNamed(const char* name);
  void SetNamedText(const char* node, const char* text, const char* window);
  void OpenChoice(const char* window, int32_t column);
  bool SetChoiceCursor(int32_t column);
  void SpawnEventObject(int slot, const Vec2& position, int32_t texture, const TexRect& source, const TexRect& shown);
  void SetEventSprite(int slot, const TexRect& source, const TexRect& shown, int32_t texture);
  void MoveEventObject(int slot, const Vec2& target, int32_t frames);
  void ReleaseEventObject(int slot);
  // The slot's picture, or null (also outside 1..8).
  PrincessEffect* EventObject(int slot) const;
  PrincessControlWindows::Window MessageWindow(int index) const;
  PrincessControlWindows::Window NamedWindow(const char* name) const;

  // ---- wiring ----
  void SetWindows(PrincessControlWindows* windows) { windows_ = windows; }
  void SetSoundSink(void (*sink)(int)) { sound_ = sink; }
  void SetCommandTables(const PrincessCommandTable* list, const PrincessCommandTable* script);
  void PlaySound(int number) const;
  void Dispatch(const PrincessCommandTable* table, const PrincessCmdArgs& args);
  const PrincessCommandTable* ListCommands() const { return listCommands_; }
  const PrincessCommandTable* ScriptCommands() const { return scriptCommands_; }

  CPrincessCtrlRTT outward;
  CPrincessCtrlRTT returnTrip;
  CPrincessCtrlUTT stage;
  CPrincessCtrlUTT common;
  std::unique_ptr<PrincessScriptModal> nameEntry;
  PrincessControlWindows::Window choiceWindow = nullptr;
  int32_t choiceColumn = -1;
  int32_t lampCounter = 0;
  uint32_t held = 0;
  uint32_t pressed = 0;  // readers clear the bits they consume
  uint32_t released = 0;
  Vec2 stick;
  bool fastForward = false;
  bool keyWait = false;

 private:
  // Takes a press edge: true when it was there.
  bool TakePress(uint32_t bit);
  void ReadInput(const PrincessRawInput& input);
  void UpdateLamps();
  void StepEventObjects();
  static bool ValidMessage(int index) { return index >= 1 && index <= kMessageWindows; }
  static bool ValidObject(int slot) { return slot >= 1 && slot <= kEventObjects; }

  std::array<char, kPendingLabelSize> pendingLabel_{};
  std::array<PrincessControlWindows::Window, kMessageWindows> messages_{};
  std::array<PrincessEffect*, kEventObjects> objects_{};
  std::map<std::string, PrincessControlWindows::Window> named_;
  PrincessControlWindows* windows_ = nullptr;
  void (*sound_)(int) = nullptr;
  const PrincessCommandTable* listCommands_ = nullptr;
  const PrincessCommandTable* scriptCommands_ = nullptr;
};
