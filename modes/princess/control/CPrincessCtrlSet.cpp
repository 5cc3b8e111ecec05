// The princess control set: input to button bits, the key wait and choice, the event-list and script runners, and the windows and pictures the scripts drive.
#include "modes/princess/control/CPrincessCtrlSet.h"

#include <array>
#include <cmath>
#include <cstring>

#include "modes/princess/control/PrincessCommands.h"
#include "modes/princess/geometry/PrincessGeometry.h"
#include "modes/princess/map/CPrincessMapCtr.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/ui/PrincessWindowNodes.h"
#include "platform/input/CWin32Input.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/services/ServiceWrappers.h"

namespace {
// Script flags are numbered 0 to 255; FlagAllows checks a row's number against this bound before
// it tests the flag.
constexpr int kFlagCount = 256;
// Full deflection of 255 becomes 1.0, the same weight ReadInput gives one held direction key.
constexpr float kStickRange = 255.0f;
constexpr float kObjectDepthStep = 10.0f;

PrincessIdlePeers& IdlePeers() {
  static PrincessIdlePeers peers;
  return peers;
}

// Wraps the member test in a free function whose address the constructor can install in the
// services' checks.
bool ControlSetIdle(const CPrincessCtrlSet& set) { return set.IsIdle(); }

// Looked up afresh on each call, since the root may be absent; callers must handle null.
PrincessRegistry* Registry() {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  return root != nullptr ? &root->registry : nullptr;
}

// A file name from a fixed field of the stage record, ended inside the field.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  // strnlen stops at the end of the field, so a name filling all N bytes without a terminator is
  // still read within bounds.
  return std::string(field, strnlen(field, N));
}

// A negative number means no condition. Out-of-range numbers go opposite ways: a required flag of
// 300 can never be met and refuses the row, while a forbidden flag of 300 can never be set and is
// ignored.
bool FlagAllows(int32_t required, int32_t forbidden) {
  if (required >= 0 && (required >= kFlagCount || !TestPrincessFlag(required))) return false;
  if (forbidden >= 0 && forbidden < kFlagCount && TestPrincessFlag(forbidden)) return false;
  return true;
}

// The two row types name their number fields differently, so callers pass those values in and only
// the texts are read through the template. The text pointers are borrowed, so the arguments must
// not outlive the row.
template <class Row>
PrincessCmdArgs ArgsOf(int32_t command, int32_t param, const Row& row, int32_t extra) {
  PrincessCmdArgs args;
  args.command = command;
  args.param = param;
  for (int i = 0; i < PrincessCmdArgs::kTexts; ++i) args.text[i] = row.text[i];
  args.extra = extra;
  return args;
}
}  // namespace

// Replaces both checks at once: a caller that fills in only one of them clears the other.
void SetPrincessIdlePeers(const PrincessIdlePeers& peers) { IdlePeers() = peers; }

// ---- event-list runner ----

void CPrincessCtrlRTT::Load(const char* file, CRealTimeTable* table) {
  // A null or empty file name still attaches the table, with whatever rows it already holds. A
  // null table detaches the runner, and Run then reports it as finished although done is cleared
  // here.
  list = table;
  if (list != nullptr && file != nullptr && file[0] != '\0') list->Load(file);
  done = false;
}

// Dispatches rows until the list has none due or a handler opens a name entry, which leaves the
// remaining rows for a later frame. A row its flags refuse is passed over, not held back until the
// flags change.
bool CPrincessCtrlRTT::Run(CPrincessCtrlSet& set, int32_t progress) {
  if (list == nullptr || done) return true;
  while (set.nameEntry == nullptr) {
    const tagCscvRTTLabel* row = list->GetNext(progress, false);
    if (row == nullptr) break;
    if (!FlagAllows(row->required, row->forbidden)) continue;
    set.Dispatch(set.ListCommands(), ArgsOf(row->commandType, row->parameter, *row, row->triggerId));
  }
  // The end is judged by the cursor, because a null row may only mean that nothing more is due at
  // this distance yet.
  done = list->Cursor() >= list->RowCount();
  return done;
}

// ---- script runner ----

void CPrincessCtrlUTT::Load(const char* file) {
  // Loading does not touch done: the runner stays as it was until StartLabel arms it.
  if (script != nullptr) script->Load(file != nullptr ? file : "");
}

// A failed start leaves done unchanged, so a finished runner stays finished and StartScriptLabel
// can go on to the other script.
bool CPrincessCtrlUTT::StartLabel(const char* label) {
  if (script == nullptr || label == nullptr || !script->StartLabel(label)) return false;
  done = false;
  return true;
}

// Ticks the script once, then dispatches its rows until none is ready, a row asks for a key, or a
// name entry opens. UpdateWith does not call this during a key wait, so the script is not ticked
// while the player is reading.
bool CPrincessCtrlUTT::Run(CPrincessCtrlSet& set) {
  if (script == nullptr || done) return true;
  script->Tick();
  while (set.nameEntry == nullptr) {
    const UNREALTIME_TBL* row = script->GetNext();
    if (row == nullptr) break;
    // The handler may restart the script: nothing of the row is read after it.
    const bool waitForKey = row->stopType == CPrincessCtrlSet::kWaitForKey;
    set.Dispatch(set.ScriptCommands(), ArgsOf(row->kind, row->sub, *row, row->actionId));
    if (waitForKey) {
      // Set after the dispatch, so a choice opened by this same row is in place when the wait
      // begins. Returning here also skips the end test: a script whose last row waits is not done
      // until the key has been taken.
      set.keyWait = true;
      return false;
    }
  }
  if (script->RunningCount() == 0) {
    // Must come before the pending label is started. Starting it may arm this same runner again by
    // clearing done; set in the other order, the new label would be marked finished before it ran.
    done = true;
    set.StartPendingLabel();
  }
  return done;
}

// ---- the set ----

CPrincessCtrlSet::CPrincessCtrlSet()
    : listCommands_(&PrincessListCommands()), scriptCommands_(&PrincessScriptCommands()) {
  EnterPrincessRegistry(&PrincessRegistry::controlSet, this);
  // The checks are read, changed in one field and written back, so those installed by other code
  // are kept.
  PrincessControlChecks checks = GetPrincessControlChecks();
  checks.controlSetIdle = &ControlSetIdle;
  SetPrincessControlChecks(checks);
}

CPrincessCtrlSet::~CPrincessCtrlSet() {
  LeavePrincessRegistry(&PrincessRegistry::controlSet, this);
  // The root closes the windows still open when the mode ends.
  named_.clear();
}

// Only the pointers are kept, so the tables must outlive their use here. With a null table
// Dispatch drops every row.
void CPrincessCtrlSet::SetCommandTables(const PrincessCommandTable* list, const PrincessCommandTable* script) {
  listCommands_ = list;
  scriptCommands_ = script;
}

// An installed sink replaces the normal sound call rather than adding to it.
void CPrincessCtrlSet::PlaySound(int number) const {
  if (sound_ != nullptr) {
    sound_(number);
  } else {
    PlaySE(number);
  }
}

// Command numbers come from table data, so they are checked before indexing: 36 is the last valid
// one and 37 is dropped.
void CPrincessCtrlSet::Dispatch(const PrincessCommandTable* table, const PrincessCmdArgs& args) {
  if (table == nullptr || args.command < 0 || args.command >= kPrincessCommandCount) return;
  const PrincessCmdHandler handler = (*table)[static_cast<size_t>(args.command)];
  if (handler != nullptr) handler(*this, args);
}

// Drops any pending label, then attaches what the root offers. A blank file name in the stage
// record leaves that runner as it was, without detaching it.
void CPrincessCtrlSet::SetTable() {
  pendingLabel_[0] = '\0';
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr) return;
  // Attached before the stage is looked up, so the common script is usable even when no stage is
  // set. It is only attached here, not loaded.
  common.script = root->commonScript.get();
  const PRINCESS_MAPSETTING* setting = root->currentStage;
  if (setting == nullptr) return;
  const std::string outwardFile = FieldText(setting->outwardEvents);
  if (!outwardFile.empty()) outward.Load(outwardFile.c_str(), root->outwardEvents.get());
  const std::string returnFile = FieldText(setting->returnEvents);
  if (!returnFile.empty()) returnTrip.Load(returnFile.c_str(), root->returnEvents.get());
  const std::string scriptFile = FieldText(setting->stageScript);
  if (!scriptFile.empty()) {
    // The script has to be attached first, because Load does nothing while the pointer is null.
    stage.script = root->stageScript.get();
    stage.Load(scriptFile.c_str());
  }
}

// When the platform is not accepting input the record keeps its zero defaults, so keys held until
// then count as released in this frame.
void CPrincessCtrlSet::Update() {
  const CWin32Input& platform = CWin32Input::Instance();
  PrincessRawInput input;
  input.available = platform.Accepting();
  if (input.available) {
    input.keys = platform.GetDownMask();
    input.stickX = platform.GetLeftX();
    input.stickY = platform.GetLeftY();
  }
  UpdateWith(input);
}

// Keys and stick are summed into one direction, with up as negative y. Full right stick with the
// left key gives 255 / 255 - 1 = 0, so the two cancel in the sum. The key's own bit stays set, as
// the stick step only adds bits.
void CPrincessCtrlSet::ReadInput(const PrincessRawInput& input) {
  uint32_t bits = input.available ? input.keys : 0;
  Vec2 combined;
  if (input.available) combined = {input.stickX / kStickRange, input.stickY / kStickRange};
  if ((bits & kLeft) != 0) combined.x -= 1.0f;
  if ((bits & kRight) != 0) combined.x += 1.0f;
  if ((bits & kUp) != 0) combined.y -= 1.0f;
  if ((bits & kDown) != 0) combined.y += 1.0f;
  bits |= princessgeometry::StickDirectionBits(combined, &stick);
  // Both edges compare with the previous frame, so held must be updated last. With held 0x20 and
  // bits 0x21, pressed becomes 0x1 and released 0.
  pressed = bits & ~held;
  released = held & ~bits;
  held = bits;
}

// Clears the edge it reports, so one press serves one reader per frame: a decide that ends a key
// wait is not seen again later. The held bits are untouched.
bool CPrincessCtrlSet::TakePress(uint32_t bit) {
  const bool was = (pressed & bit) != 0;
  pressed &= ~bit;
  return was;
}

// An open name entry takes the whole control step: no input is read, the button bits keep their
// last values, and no list or script runs, not even in the frame that closes it. Lamps and picture
// moves go on regardless.
void CPrincessCtrlSet::UpdateWith(const PrincessRawInput& input) {
  if (nameEntry == nullptr) {
    ReadInput(input);
    PrincessRegistry* registry = Registry();
    const bool controllable = registry != nullptr && IsPrincessControllable(*registry);
    // Pause toggles fast-forward only while the princess is not controllable. Otherwise the press
    // is left in place for other readers.
    if (!controllable && TakePress(kPause)) SetFastForward(!fastForward);
    if (UpdateKeyWait()) {
      if (controllable && registry->map != nullptr) {
        const CPrincessMapCtr& map = *registry->map;
        // The walking direction picks the list; both are run against the same remaining distance.
        CPrincessCtrlRTT& runner = map.Reversed() ? returnTrip : outward;
        runner.Run(*this, map.RemainingDistance());
      }
      // The stage script has priority: the common one runs only in frames where the stage runner
      // reports done, which it also does when no script is attached.
      if (stage.Run(*this)) common.Run(*this);
    }
  } else if (nameEntry->Update()) {
    nameEntry.reset();
  }
  UpdateLamps();
  ++lampCounter;
  StepEventObjects();
}

void CPrincessCtrlSet::DrawNameEntry() {
  if (nameEntry != nullptr) nameEntry->Draw();
}

void CPrincessCtrlSet::SetFastForward(bool on) {
  fastForward = on;
  if (stage.script != nullptr) stage.script->SetOneFrameWaits(on);
  if (common.script != nullptr) common.script->SetOneFrameWaits(on);
}

bool CPrincessCtrlSet::UpdateKeyWait() {
  if (!keyWait) return true;
  // Fast-forward dismisses a plain wait without a key. A choice needs an answer, so there it is
  // switched off instead and the normal handling below follows in the same frame.
  if (fastForward) {
    if (choiceWindow == nullptr) {
      keyWait = false;
      PlaySound(kSoundNext);
      return true;
    }
    SetFastForward(false);
  }
  if (choiceWindow != nullptr) {
    if (TakePress(kUp)) {
      // Column -1 means nothing is picked yet: Up then goes to column 0 and Down to column 1. From
      // column 0 Up does nothing, as the guard keeps the cursor from going back to -1.
      const int32_t column = choiceColumn < 0 ? 0 : choiceColumn - 1;
      if ((choiceColumn < 0 || choiceColumn > 0) && SetChoiceCursor(column)) PlaySound(kSoundCursor);
    }
    if (TakePress(kDown)) {
      // There is no upper limit here. SetChoiceCursor fails when the window has no node for the
      // next column, and so the last column stops the cursor.
      if (SetChoiceCursor(choiceColumn < 0 ? 1 : choiceColumn + 1)) PlaySound(kSoundCursor);
    }
  }
  if (!TakePress(kDecide)) return false;
  if (choiceWindow != nullptr) {
    if (choiceColumn < 0) {
      // The press is used up but the wait stays, so the player has to pick a column first.
      PlaySound(kSoundRefuse);
      return false;
    }
    PlaySound(kSoundDecide);
    // Only the handle is forgotten. The window stays open until something closes it, and
    // choiceColumn keeps the answer for the label commands that branch on it.
    choiceWindow = nullptr;
  } else {
    PlaySound(kSoundNext);
  }
  keyWait = false;
  return true;
}

// A script paused on a key is covered by its done flag, which is still false then. The two event
// lists do not count, and without a registry only the scripts decide.
bool CPrincessCtrlSet::IsIdle() const {
  if (!stage.done || !common.done) return false;
  const PrincessRegistry* registry = Registry();
  if (registry == nullptr) return true;
  const PrincessIdlePeers& peers = IdlePeers();
  if (registry->player != nullptr && peers.playerAutoMoving != nullptr && peers.playerAutoMoving(*registry->player)) {
    return false;
  }
  if (registry->feature != nullptr && peers.featureBlocks != nullptr && peers.featureBlocks(*registry->feature)) {
    return false;
  }
  return true;
}

void CPrincessCtrlSet::UpdateLamps() {
  if (windows_ == nullptr) return;
  // The lamps signal a plain wait for a key only, not a choice or a wait about to be skipped.
  // Tints are written when not waiting as well, so the lamps also leave their waiting look.
  const bool waiting = keyWait && !fastForward && choiceWindow == nullptr;
  const PrincessLampTints tints = PrincessMessageLampTints(waiting, static_cast<uint32_t>(lampCounter));
  for (PrincessControlWindows::Window window : messages_) {
    if (window == nullptr) continue;
    windows_->TintNode(window, kPrincessLampNodes[0], tints.first);
    windows_->TintNode(window, kPrincessLampNodes[1], tints.second);
  }
}

// ---- labels ----

void CPrincessCtrlSet::StartScriptLabel(const char* label) {
  fastForward = false;
  // When both scripts hold the label, the stage's version wins.
  if (!stage.StartLabel(label)) common.StartLabel(label);
}

void CPrincessCtrlSet::StartPendingLabel() {
  // StartScriptLabel clears fast-forward, so it is saved and put back: a jump from one label to
  // the next does not interrupt skipping.
  const bool wasFast = fastForward;
  // A copy on the stack: starting the label may set a new pending one.
  const std::array<char, kPendingLabelSize> label = pendingLabel_;
  // Cleared before the start, so the same label is not started again when the next one ends.
  pendingLabel_[0] = '\0';
  StartScriptLabel(label.data());
  fastForward = wasFast;
}

// Keeps at most 255 bytes, so the terminator fits; a longer label is cut. A later call overwrites
// an earlier one, so the last jump wins.
void CPrincessCtrlSet::SetPendingLabel(const char* label) {
  if (label == nullptr) label = "";
  const size_t n = strnlen(label, kPendingLabelSize - 1);
  std::memcpy(pendingLabel_.data(), label, n);
  pendingLabel_[n] = '\0';
}

// ---- windows ----

PrincessControlWindows::Window CPrincessCtrlSet::MessageWindow(int index) const {
  // Scripts number messages from 1: message 5 is stored at index 4.
  return ValidMessage(index) ? messages_[static_cast<size_t>(index - 1)] : nullptr;
}

PrincessControlWindows::Window CPrincessCtrlSet::NamedWindow(const char* name) const {
  if (name == nullptr) return nullptr;
  const auto it = named_.find(name);
  return it != named_.end() ? it->second : nullptr;
}

// A message already open is left as it is, so a new rectangle takes effect only after
// CloseMessage. If opening fails the slot stays null and a later call can try again.
void CPrincessCtrlSet::OpenMessage(int index, const TexRect& rect) {
  if (!ValidMessage(index) || windows_ == nullptr) return;
  PrincessControlWindows::Window& slot = messages_[static_cast<size_t>(index - 1)];
  if (slot != nullptr) return;
  char design[kPrincessMessageNameSize];
  PrincessMessageDesignName(index, design);
  slot = windows_->Open(design);
  if (slot == nullptr) return;
  windows_->Place(slot, {rect.x, rect.y});
  windows_->Resize(slot, rect.width, rect.height);
}

void CPrincessCtrlSet::CloseMessage(int index) {
  if (!ValidMessage(index) || windows_ == nullptr) return;
  PrincessControlWindows::Window& slot = messages_[static_cast<size_t>(index - 1)];
  if (slot == nullptr) return;
  char design[kPrincessMessageNameSize];
  PrincessMessageDesignName(index, design);
  windows_->Close(design);
  // A closed window must leave the slot, because UpdateLamps and SetMessageTexts use every handle
  // they find there.
  slot = nullptr;
}

void CPrincessCtrlSet::SetMessageTexts(int index, const char* a, const char* b, const char* c) {
  PrincessControlWindows::Window window = MessageWindow(index);
  if (window == nullptr || windows_ == nullptr) return;
  const char* lines[kPrincessMessageLines] = {a, b, c};
  for (int line = 0; line < kPrincessMessageLines; ++line) {
    // A null text is written as empty, so each call replaces all lines and none keeps its old
    // words.
    windows_->SetNodeText(window, kPrincessMessageLineNodes[line], lines[line] != nullptr ? lines[line] : "");
  }
}

void CPrincessCtrlSet::OpenNamed(const char* name, const Vec2& position) {
  if (name == nullptr || windows_ == nullptr) return;
  PrincessControlWindows::Window window = windows_->Open(name);
  if (window == nullptr) return;
  named_[name] = window;
  windows_->Place(window, position);
}

void CPrincessCtrlSet::CloseNamed(const char* name) {
  if (name == nullptr || windows_ == nullptr) return;
  windows_->Close(name);
  const auto it = named_.find(name);
  if (it == named_.end()) return;
  // Otherwise UpdateKeyWait would go on moving a cursor in a closed window. The key wait itself
  // remains and becomes a plain one.
  if (choiceWindow == it->second) choiceWindow = nullptr;
  named_.erase(it);
}

void CPrincessCtrlSet::SetNamedText(const char* node, const char* text, const char* window) {
  PrincessControlWindows::Window found = NamedWindow(window);
  if (found == nullptr || windows_ == nullptr || node == nullptr) return;
  windows_->SetNodeText(found, node, text != nullptr ? text : "");
}

// The column is stored even when the window is unknown. The wait then acts as a plain one, and the
// label commands still see this column as the answer.
void CPrincessCtrlSet::OpenChoice(const char* window, int32_t column) {
  choiceColumn = column;
  choiceWindow = NamedWindow(window);
  if (choiceWindow != nullptr) SetChoiceCursor(column);
}

bool CPrincessCtrlSet::SetChoiceCursor(int32_t column) {
  if (choiceWindow == nullptr || windows_ == nullptr) return false;
  char node[kPrincessColumnNameSize];
  PrincessColumnNodeName(column, node);
  Vec2 position;
  // Nothing has been changed at this point, so a column without a node leaves cursor and choice
  // where they were.
  if (!windows_->NodePosition(choiceWindow, node, &position)) return false;
  windows_->PlaceNode(choiceWindow, kPrincessCursorNode, position);
  windows_->TintNode(choiceWindow, kPrincessCursorImageNode, column < 0 ? kPrincessCursorOff : kPrincessCursorOn);
  choiceColumn = column;
  return true;
}

// ---- event objects ----

PrincessEffect* CPrincessCtrlSet::EventObject(int slot) const {
  return ValidObject(slot) ? objects_[static_cast<size_t>(slot - 1)] : nullptr;
}

void CPrincessCtrlSet::SpawnEventObject(int slot, const Vec2& position, int32_t texture, const TexRect& source,
                                        const TexRect& shown) {
  if (!ValidObject(slot)) return;
  // The old picture goes before the registry is checked, so a failed spawn leaves the slot empty
  // rather than showing the previous picture.
  ReleaseEventObject(slot);
  PrincessRegistry* registry = Registry();
  if (registry == nullptr || registry->effects == nullptr) return;
  PrincessEffect* effect = registry->effects->SpawnPicture(position, source, texture, shown);
  if (effect == nullptr) return;
  effect->flags |= PrincessSprite::kScripted;
  // Depth depends on the slot alone: slot 1 lies at 10 and slot 8 at 80.
  effect->z = static_cast<float>(slot) * kObjectDepthStep;
  objects_[static_cast<size_t>(slot - 1)] = effect;
}

void CPrincessCtrlSet::SetEventSprite(int slot, const TexRect& source, const TexRect& shown, int32_t texture) {
  PrincessEffect* effect = EventObject(slot);
  if (effect != nullptr) SetPictureSource(effect, texture, source, shown);
}

void CPrincessCtrlSet::MoveEventObject(int slot, const Vec2& target, int32_t frames) {
  PrincessEffect* effect = EventObject(slot);
  if (effect == nullptr) return;
  const Vec2 from{effect->x, effect->y};
  const float distance = std::sqrt(princessgeometry::DistSq(target, from));
  // The frame count becomes a speed: from (0, 0) to (30, 40) in 25 frames is 50 / 25 = 2 per
  // frame. The test avoids dividing by zero or a negative count and passes speed 0 instead.
  effect->mover.Start(target, from, frames > 0 ? distance / static_cast<float>(frames) : 0.0f);
}

void CPrincessCtrlSet::ReleaseEventObject(int slot) {
  if (!ValidObject(slot)) return;
  PrincessEffect*& effect = objects_[static_cast<size_t>(slot - 1)];
  // The picture belongs to the effect pool, so it is flagged as ended, not deleted. The slot
  // forgets it at once.
  if (effect != nullptr) effect->flags |= PrincessSprite::kEnded;
  effect = nullptr;
}

// Runs from UpdateWith in every frame, so pictures keep moving during key waits and name entry.
void CPrincessCtrlSet::StepEventObjects() {
  for (PrincessEffect* effect : objects_) {
    if (effect == nullptr || !effect->mover.IsMoving()) continue;
    Vec2 position{effect->x, effect->y};
    effect->mover.Step(&position);
    effect->x = position.x;
    effect->y = position.y;
  }
}
