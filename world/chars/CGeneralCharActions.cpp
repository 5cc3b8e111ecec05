// CGeneralChar's action program: the three action slots, installing and dispatching records, and the 13 handlers by
// record type.
#include <cstdint>
#include <cstring>
#include <limits>

#include "compat/Log.h"
#include "compat/win32/Random.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/util/OneStringFormat.h"
#include "world/chars/CGeneralChar.h"
#include "world/chars/CharSprites.h"
#include "world/chars/DoriPorts.h"
#include "world/map/CTileFlash.h"

namespace {

// Runs the character's action program, in which a record's type picks a handler and its p values
// are that handler's arguments. RunActionSlot takes the record installed in a slot and
// DispatchAction calls its handler with an ActionCall, which bundles the arguments and the steps
// handlers share. Many handlers wait on the slot's counter, do their work, run one record at once
// through SubAction and then install the next with GoTo. The defeat slot departs from this in
// online play, where follow-up records may run at once without being installed. Counter and slot
// contents live in the character, so nested records work on the same state as their caller.
constexpr int kDefeatSlot = 2;
constexpr int kRemoved = 3;
constexpr int kEnemySide = 2;
constexpr int kMessageSize = 64;  // message lines hold at most 63 characters
constexpr int kMessageKindShown = 1;
constexpr int kMessageKindLog = 0;
constexpr float kLargeLayoutScale = 0.375f;
constexpr float kMessageEffectDepth = 1000.0f;
constexpr float kIconLift = 48.0f;
constexpr uint32_t kFragileAttribute = 1u << 7;
constexpr float kPi = 3.1415927f;

// A record's name as a terminated text (names fill all 32 bytes when long).
struct RecordName {
  explicit RecordName(const char (&name)[32]) { std::memcpy(text, name, sizeof name); }
  char text[33] = {};
};

// The label text of a record's name: the name is first replaced by the
// string-list text it names, then looked up once more.
const char* LabelOfName(const char* name) {
  // Without a setting text of that name, the name itself is looked up as the label.
  const char* named = FindSettingText(name);
  return GetLabelText(named != nullptr ? named : name);
}

// Type 0 records need this scene to show a message or move on; without it the slot keeps its
// record.
bool HasRootLayerScene() {
  const Global* global = Global::Existing();
  return global != nullptr && global->seqManager != nullptr && global->seqManager->SceneOf(1) != nullptr;
}

// Without a quest root, play counts as offline.
bool IsOnline(DoriQuestRoot* root) { return root != nullptr && root->State().online; }

bool IsActiveState(const DoriBattleObject* object) { return object->state == 0 || object->state == 1; }

double SquaredDistance(const DoriBattleObject* a, const DoriBattleObject* b) {
  const double dx = static_cast<double>(a->x) - b->x;
  const double dy = static_cast<double>(a->y) - b->y;
  return dx * dx + dy * dy;
}

// The cast comes before the multiplication, as 50000 squared would already overflow 32 bits.
double Squared(int32_t value) { return static_cast<double>(value) * value; }

// One running record with the arguments its handler was called with, and the
// steps the handlers share.
struct ActionCall {
  CGeneralChar& self;
  const ActionRecord& record;
  DoriBattleObject* object;
  DoriBattleObject* other;
  DoriBattlePort* battle;
  int slot;

  int32_t p(int i) const { return record.p[i]; }
  // A reference into the character, so writes last beyond this call; the slot must be in range,
  // which DispatchAction checks.
  int32_t& Counter() const { return self.counters[slot]; }

  // The counter before it counts up (it stops at the largest value).
  int32_t CountUp() const {
    // Comparing the value from before the step means a wait of 3 lets the fourth call through,
    // counting from 0.
    const int32_t before = Counter();
    if (before < std::numeric_limits<int32_t>::max()) ++Counter();
    return before;
  }
  int32_t CountUpFirst() const {
    // Comparing the value after the step means a wait of 3 already lets the third call through.
    CountUp();
    return Counter();
  }

  // The record with that ActionID runs at once in this slot, with the
  // counter 0 for the call and restored afterwards.
  void SubAction(int32_t actionId) const {
    if (actionId == -1) return;
    const int index = self.FindAction(actionId);
    if (index < 0) return;
    const int32_t kept = Counter();
    // A waiting record gets just this one count: called this way with a wait of 5, it sees 1 and
    // returns without acting, and the restored counter forgets the step.
    Counter() = 0;
    self.DispatchAction(index, object, other, battle, slot);
    Counter() = kept;
  }

  void GoTo(int32_t actionId) const {
    self.SetAction(slot, actionId);
    // Must follow SetAction, which starts a type 0 record at its p3. With p3 50 and p4 60 such a
    // record acts on the 11th call when installed directly, but on the 61st when reached from
    // here.
    Counter() = 0;
  }

  // In online versus play the defeat slot runs its next record at once
  // instead of installing it.
  void GoToOrRunOnline(int32_t actionId, DoriQuestRoot* root) const {
    // An id of -1 takes the other branch, so the slot is still emptied online.
    if (slot == kDefeatSlot && IsOnline(root) && actionId != -1) {
      SubAction(actionId);
    } else {
      GoTo(actionId);
    }
  }

  void EffectAt(int type, float x, float y, float depth) const {
    if (type != -1) SpawnCharEffect(type, x, y, depth, self.sprite);
  }
  void EffectAtObject(int type, float depth) const { EffectAt(type, object->x, object->y, depth); }

  // A new battle object of that side from the last monster entry keyed key,
  // standing at (x, y); null without the entry or a free slot.
  DoriBattleObject* SpawnMonster(int side, int32_t key, float x, float y) const {
    if (key == -1 || battle == nullptr) return nullptr;
    DoriBattleObject* spawned = battle->GetFreeObject();
    const DoriMonsterEntry* entry = battle->FindEntry(key);
    // Checked before CreateObject, so a missing entry or a full battle sets nothing up.
    if (spawned == nullptr || entry == nullptr) return nullptr;
    battle->CreateObject(spawned, side, entry);
    spawned->x = x;
    spawned->y = y;
    return spawned;
  }
};

// --- Types 1 to 12 (type 0 is the overridable CGeneralChar::ActRepeat) ---

// Shows the item's gain in the message log and its icon over the picker.
void ReportItemGain(const ActionCall& call, DoriQuestRoot* root, int itemIndex, int result) {
  DoriRootState& state = root->State();
  const DoriItemRow* itemRow = ItemRowOf(state.itemTable, itemIndex);
  char itemName[sizeof itemRow->name + 1] = {};
  if (itemRow != nullptr) std::memcpy(itemName, itemRow->name, sizeof itemRow->name);
  const char* itemText = itemRow != nullptr ? GetLabelText(itemName) : "";
  char line[kMessageSize];
  // Results 0 to 3 and 5 are announced as a gain and 6 as a full pocket; any other result shows
  // neither line nor icon.
  if ((result >= 0 && result <= 3) || result == 5) {
    // An item without a text gets no line, but its icon is still shown.
    if (itemText[0] != '\0') {
      FormatOneString(line, sizeof line, GetLabelText("GetItem"), itemText);
      root->AddMessage(line, kMessageKindShown);
    }
  } else if (result == 6) {
    FormatOneString(line, sizeof line, GetLabelText("PocketMax"), itemText);
    root->AddMessage(line, kMessageKindLog);
  } else {
    return;
  }
  if (state.tileFlash != nullptr) state.tileFlash->Add(itemIndex, call.self.GetLeft(), call.self.GetTop() - kIconLift);
}

void ActionItemGet(const ActionCall& call) {
  // The counter serves as a done mark here: once it is 1, further calls do nothing.
  if (call.Counter() != 0) return;
  DoriQuestRoot* root = DoriQuestRoot::Find();
  const RecordName name(call.record.name);
  if (root != nullptr && name.text[0] != '\0') root->AddMessage(LabelOfName(name.text), kMessageKindShown);

  const CGameTimer* timer = root != nullptr ? root->State().questTimer : nullptr;
  const int remainingSeconds = timer != nullptr ? timer->GetRemain() / 1000 : 0;
  // Picks one of two sets of four values. With p0 30 and 45 seconds left, p1 to p4 apply; at 30 or
  // fewer, p5 to p8. Without a timer the remaining time counts as 0.
  const int first = call.p(0) < remainingSeconds ? 1 : 5;
  const int32_t item = call.p(first);
  const int32_t flag = call.p(first + 1);
  const int32_t monster = call.p(first + 2);
  const int32_t next = call.p(first + 3);

  call.SpawnMonster(kEnemySide, monster, call.object->x, call.object->y);
  if (item != -1 && root != nullptr) {
    DoriRootState& state = root->State();
    // The low eight bits select the item, so 259 means item 3.
    const int itemIndex = item & 0xFF;
    const bool toOwnHero = call.other != nullptr && root->IsOwnHero(call.other->character);
    // Online, the item is taken only where the other object is this player's own hero; offline,
    // that check is skipped.
    if (!state.online || toOwnHero) {
      const int result = root->ObtainItem(nullptr, state.itemTable, itemIndex, state.ownHero);
      ReportItemGain(call, root, itemIndex, result);
    }
  }
  if (flag != -1) {
    FlagSet* flags = Global::GetInstance()->eventFlags;
    // Set comes before the root test, so the flag is set even without a quest root; the notice
    // goes out only if Set returned true.
    if (flags != nullptr && flags->Set(flag, 1) && root != nullptr) root->SendFlagControl(flag, true);
  }
  // Marked before the sub-action, whose restore step then brings back 1 and not 0.
  call.Counter() = 1;
  if (next != -1) {
    call.SubAction(next);
  } else {
    // Without a follow-up record the object is removed here; otherwise its state is left to that
    // record.
    call.object->state = kRemoved;
  }
}

void ActionShowValue(const ActionCall& call) {
  if (call.Counter() != 0) return;
  DoriQuestRoot* root = DoriQuestRoot::Find();
  const RecordName name(call.record.name);
  if (root != nullptr && name.text[0] != '\0') {
    CCharacterSkeleton* character = call.object->character != nullptr ? call.object->character : &call.self;
    char line[kMessageSize];
    FormatOneString(line, sizeof line, LabelOfName(name.text), character->GetName());
    root->AddMessage(line, call.p(0));
  }
  // p7 runs at once, then p8 takes over the slot. In this order a record installed by the
  // sub-action is replaced by p8.
  call.SubAction(call.p(7));
  call.GoTo(call.p(8));
}

void ActionSpawn(const ActionCall& call) {
  if (call.CountUpFirst() < call.p(0)) return;
  // Converts a layout coordinate to a world one: 150 becomes 400.
  const float givenX = static_cast<float>(call.p(2)) / kLargeLayoutScale;
  const float x = call.p(2) == -1 ? call.object->x : givenX;
  if (DoriBattleObject* spawned = call.SpawnMonster(kEnemySide, call.p(1), x, call.object->y)) {
    // A spawned object implies a battle, because SpawnMonster returns null without one.
    call.battle->PlaceActor(spawned);
  }
  call.EffectAtObject(call.p(3), 0.0f);
  call.EffectAt(call.p(4), givenX, call.object->y, 0.0f);
  call.SubAction(call.p(7));
  if (call.slot == kDefeatSlot) {
    // In the defeat slot p5 decides the ending: -1 goes on to p8, 0 and 1 remove the object and
    // empty the slot, 1 also clears the motion kind, and 2 sets it and leaves the record
    // installed.
    switch (call.p(5)) {
      case -1:
        break;
      case 0:
      case 1:
        call.object->state = kRemoved;
        call.self.current[kDefeatSlot] = -1;
        if (call.p(5) == 1) call.self.motionKind = 0;
        return;
      case 2:
        call.self.motionKind = 1;
        return;
      default:
        return;
    }
  }
  call.GoTo(call.p(8));
}

void ActionBattleNotify(const ActionCall& call) {
  DoriQuestRoot* root = DoriQuestRoot::Find();
  const bool online = IsOnline(root);
  if (call.p(0) != -1 && root != nullptr) {
    // Online, the event runs only where the other object is the player's own hero.
    if (!online || (call.other != nullptr && root->IsOwnHero(call.other->character))) root->RunEventActions(call.p(0));
  }
  call.SubAction(call.p(7));
  if (call.slot != kDefeatSlot) {
    call.GoTo(call.p(8));
  } else if (online && call.p(5) != -1) {
    if (call.p(5) == 0) {
      call.object->state = kRemoved;
      call.self.current[kDefeatSlot] = -1;
    }
  } else {
    // The defeat slot runs p8 at once and keeps its own record installed.
    call.SubAction(call.p(8));
  }
}

void ActionDelayedScript(const ActionCall& call) {
  if (call.CountUp() < call.p(4)) return;
  DoriQuestRoot* root = DoriQuestRoot::Find();
  // The temporary RecordName lives until the call has returned, so the text pointer is valid
  // throughout it.
  if (root != nullptr) root->StartLabel(RecordName(call.record.name).text);
  call.SubAction(call.p(7));
  call.GoToOrRunOnline(call.p(8), root);
}

// Types 6 to 8: an effect at the start and then every p3 frames for p0
// frames, holding a flag bit of the object from the second frame on.
void RunPeriodicEffect(const ActionCall& call, uint32_t heldFlag) {
  const int32_t counter = call.Counter();
  // With p0 10 and p3 4, effect p1 comes at count 0 and p2 at 4 and 8; the flag is held from 1 to
  // 9, and the eleventh call clears it and moves on.
  if (counter < call.p(0)) {
    if (counter == 0) {
      call.EffectAtObject(call.p(1), 0.0f);
    } else {
      // The test for 0 comes first to avoid dividing by zero; an interval of 0 repeats the effect
      // on every call.
      if (call.p(3) == 0 || counter % call.p(3) == 0) call.EffectAtObject(call.p(2), 0.0f);
      call.object->flags |= heldFlag;
    }
    call.CountUp();
    return;
  }
  // Type 6 passes an empty flag mask, so neither setting nor clearing changes its object.
  call.object->flags &= ~heldFlag;
  call.SubAction(call.p(7));
  call.GoTo(call.p(8));
}

void ActionPeriodicEffect(const ActionCall& call) { RunPeriodicEffect(call, 0); }
void ActionPeriodicEffectFlag2(const ActionCall& call) { RunPeriodicEffect(call, kBattleFlagPeriodicDamage); }
void ActionPeriodicEffectFlag1(const ActionCall& call) { RunPeriodicEffect(call, kBattleFlagAltSpeed); }

void ActionFlagBranch(const ActionCall& call) {
  // Returns without moving on, so the record stays installed and does nothing.
  if (call.p(0) == -1) return;
  const FlagSet* flags = Global::GetInstance()->eventFlags;
  // The flag set reads numbers outside its 720 flags as clear.
  const bool set = flags != nullptr && flags->Test(call.p(0));
  // The flag was read once above, so a sub-action that changes it cannot split the pair: set uses
  // p1 and p2, clear uses p3 and p4.
  call.SubAction(set ? call.p(1) : call.p(3));
  call.GoTo(set ? call.p(2) : call.p(4));
  call.object->flags &= ~kBattleFlagAltSpeed;
}

void ActionProximity(const ActionCall& call) {
  if (call.p(0) == -1) return;
  if (call.CountUpFirst() < call.p(3)) return;
  DoriBattleObject* player = call.battle != nullptr ? call.battle->PlayerObject() : nullptr;
  // Comparing squares saves the square root; an object exactly at distance p2 still counts as
  // near.
  if (player != nullptr && SquaredDistance(call.object, player) <= Squared(call.p(2))) {
    // The name lists stat keywords joined by "_"; other words do nothing.
    RecordName name(call.record.name);
    char* save = nullptr;
    // strtok_r writes zeros into the text, so it has to work on this copy and not on the record.
    for (char* word = strtok_r(name.text, "_", &save); word != nullptr; word = strtok_r(nullptr, "_", &save)) {
      const int keyword = FindStatKeyword(word);
      if (keyword >= 0) call.self.ApplyStatKeyword(keyword, &call.record, player);
    }
    const DoriBattleObject* at = call.p(5) == 1 ? call.object : player;
    call.EffectAt(call.p(4), at->x, at->y, 0.0f);
  }
  // Reached whether or not the player was near: the distance is tested once, when the wait ends.
  call.SubAction(call.p(7));
  call.GoTo(call.p(8));
}

void ActionKnockback(const ActionCall& call) {
  if (call.p(0) == -1) return;
  if (call.CountUpFirst() < call.p(6)) return;
  call.EffectAtObject(call.p(4), 0.0f);
  const double reach = Squared(call.p(2));
  const float strength = -static_cast<float>(call.p(0));
  const float angle = static_cast<float>(call.p(1)) * kPi / 180.0f;
  // Uses the battle without a test, so it may be called only inside the null check below.
  auto knock = [&](DoriBattleObject* target) {
    call.battle->KnockBack(target, strength, angle);
    call.EffectAt(call.p(5), target->x, target->y, 0.0f);
    // Targets with attribute bit 7 do not survive the push: they are removed with their HP at 0.
    if ((static_cast<uint32_t>(target->status[kStatAttribute]) & kFragileAttribute) != 0) {
      target->state = kRemoved;
      target->status[kStatHp] = 0;
    }
  };
  if (call.battle != nullptr) {
    // A p3 of 1 aims at the player alone; any other value goes through the extra objects of the
    // opposing side.
    if (call.p(3) == 1) {
      DoriBattleObject* player = call.battle->PlayerObject();
      if (player != nullptr && IsActiveState(player) && SquaredDistance(call.object, player) < reach) knock(player);
    } else {
      const int32_t opposing = call.object->status[kStatSide] == 1 ? 2 : 1;
      for (int i = 0; i < DoriBattlePort::kExtraObjects; ++i) {
        DoriBattleObject* target = call.battle->ExtraObject(i);
        if (target == nullptr || !target->inUse || target == call.object) continue;
        if (target->status[kStatSide] != opposing || !IsActiveState(target)) continue;
        // The limit itself is excluded, unlike in ActionProximity, so a reach of 0 hits nothing.
        if (SquaredDistance(call.object, target) < reach) knock(target);
      }
    }
  }
  call.SubAction(call.p(7));
  call.GoTo(call.p(8));
}

void ActionDelayedCall(const ActionCall& call) {
  if (call.p(0) == -1) return;
  if (call.CountUpFirst() < call.p(1)) return;
  // Reached once per installation, because GoTo below replaces the record and resets the counter.
  Global::GetInstance()->AddCountdown(call.p(0));
  call.SubAction(call.p(7));
  call.GoTo(call.p(8));
}

using Handler = void (*)(const ActionCall&);

// By record type; type 0 goes through the virtual ActRepeat.
constexpr Handler kHandlers[] = {
    nullptr,
    ActionItemGet,
    ActionShowValue,
    ActionSpawn,
    ActionBattleNotify,
    ActionDelayedScript,
    ActionPeriodicEffect,
    ActionPeriodicEffectFlag2,
    ActionPeriodicEffectFlag1,
    ActionFlagBranch,
    ActionProximity,
    ActionKnockback,
    ActionDelayedCall,
};
// Taken from the table, so an added handler extends the accepted types by itself; 13 entries allow
// types 0 to 12.
constexpr int kTypeCount = static_cast<int>(sizeof kHandlers / sizeof kHandlers[0]);

}  // namespace

// --- The slots ---

int32_t CGeneralChar::RunActionSlot(DoriBattleObject* object, DoriBattleObject* other, DoriBattlePort* battle,
                                    int slot) {
  if (slot < 0 || slot >= kActionSlots || object == nullptr) return 0;
  const int index = current[slot];
  // Covers the empty slot (-1) as well as an index beyond a record list that has since become
  // shorter.
  if (index < 0 || index >= actionCount) return 0;
  // Read before dispatching, because the handler may install another record in this slot.
  const int32_t flags = actionRecords[index].flags;
  // Flags 1 and 3 finish the object first; the record itself is still dispatched afterwards.
  if (flags == 1 || flags == 3) FinishObject(object, other, battle, slot);
  DispatchAction(index, object, other, battle, slot);
  return flags == 2 || flags == 3 ? 1 : 0;
}

void CGeneralChar::FinishObject(DoriBattleObject* object, DoriBattleObject* other, DoriBattlePort* battle, int slot) {
  if (object == nullptr) return;
  // The defeat slot is left out because running it from here again could recurse without end.
  if (slot != kDefeatSlot) RunActionSlot(object, other, battle, kDefeatSlot);
  // Set after the defeat record has run, so its own changes to HP and state do not last.
  object->status[kStatHp] = 0;
  object->state = kRemoved;
}

void CGeneralChar::DispatchAction(int recordIndex, DoriBattleObject* object, DoriBattleObject* other,
                                  DoriBattlePort* battle, int slot) {
  if (recordIndex < 0 || recordIndex >= actionCount || object == nullptr || slot < 0 || slot >= kActionSlots) return;
  const ActionRecord& record = actionRecords[recordIndex];
  // Eight nested calls run and the ninth is refused. Returning before the increment keeps the
  // depth balanced.
  if (dispatchDepth >= kMaxDispatchDepth) {
    // A program whose sub-actions lead back to themselves would never end.
    if (!recursionReported) {
      compat::LogLine("action %d: sub-actions nested deeper than %d; stopped", record.actionId, kMaxDispatchDepth);
      recursionReported = true;
    }
    return;
  }
  ++dispatchDepth;
  if (record.type == 0) {
    ActRepeat(recordIndex, object, other, battle, slot);
  } else if (record.type > 0 && record.type < kTypeCount) {
    kHandlers[record.type](ActionCall{*this, record, object, other, battle, slot});
  }
  --dispatchDepth;
}

void CGeneralChar::SetActions(const int32_t ids[kActionSlots]) {
  for (int slot = 0; slot < kActionSlots; ++slot) {
    // The first ActionID without a record ends the loop, and later slots keep what they had; -1
    // counts as success.
    if (!InstallAction(slot, ids[slot])) return;
  }
}

void CGeneralChar::SetAction(int slot, int32_t actionId) {
  if (slot >= 0 && slot < kActionSlots) InstallAction(slot, actionId);
}

bool CGeneralChar::InstallAction(int slot, int32_t actionId) {
  if (actionId == -1) {
    current[slot] = -1;
    return true;
  }
  if (DoriQuestRoot* root = DoriQuestRoot::Find(); root != nullptr) root->PreloadActionPattern(nullptr, actionId);
  const int index = FindAction(actionId);
  // Stored even when nothing was found, so an unknown ActionID empties the slot and the old action
  // does not go on.
  current[slot] = index;
  if (index < 0) {
    compat::LogLine("ActionID[ %d ] が見つかりません", actionId);
    return false;
  }
  const ActionRecord& record = actionRecords[index];
  counters[slot] = record.type == 0 ? record.p[3] : 0;
  return true;
}

int CGeneralChar::FindAction(int32_t actionId) {
  for (int i = 0; i < actionCount; ++i) {
    if (actionRecords[i].actionId == actionId) return i;
  }
  return -1;
}

void CGeneralChar::ApplyStatKeyword(int keyword, const ActionRecord* record, DoriBattleObject* target) {
  if (record == nullptr || target == nullptr) return;
  // Gives null for a missing character as well as for one that takes no buffs; both are skipped.
  auto* receiver = dynamic_cast<DoriBuffTarget*>(target->character);
  if (receiver == nullptr) return;
  if (keyword >= 0 && keyword < kStatKeywordHeal) {
    receiver->AddBuff(keyword, record->p[1], record->p[0]);
  } else if (keyword == kStatKeywordHeal) {
    receiver->Heal(record->p[0]);
  }
}

// --- Type 0: chance, spawn, effect, message, next ---

void CGeneralChar::ActRepeat(int recordIndex, DoriBattleObject* object, DoriBattleObject* other, DoriBattlePort* battle,
                             int slot) {
  const ActionRecord& record = actionRecords[recordIndex];
  const ActionCall call{*this, record, object, other, battle, slot};
  // The counter is not reset here, so once the wait is over later calls pass too, until GoTo
  // starts a new count.
  if (call.CountUp() < record.p[4]) return;
  int32_t id = -1;
  // A failed roll has already chosen the follow-up record, so the remaining steps must not run.
  if (!ActChance(&record, object, other, battle, slot, &id)) return;
  ActSpawn(&record, object, battle);
  ActEffect(&record, object);
  ActMessage(&record, object, other, battle, slot, &id);
  // Comes last because it may replace the slot's record; the reference above still points at the
  // one being run.
  ActNext(&record, object, other, battle, slot, &id);
}

bool CGeneralChar::ActChance(const ActionRecord* record, DoriBattleObject* object, DoriBattleObject* other,
                             DoriBattlePort* battle, int slot, int32_t* outId) {
  // A p0 of 30 needs a roll of 70 to 99, so 30 of the 100 values pass; 0 never passes and 100 does
  // for each roll. The 64-bit subtraction cannot overflow for extreme values.
  if (compat::rand() % 100 >= 100 - static_cast<int64_t>(record->p[0])) return true;
  if (!HasRootLayerScene()) return false;
  const ActionCall call{*this, *record, object, other, battle, slot};
  // A failed roll moves on to p7, where success leads to p6.
  call.GoToOrRunOnline(record->p[7], DoriQuestRoot::Find());
  if (outId != nullptr) *outId = record->p[7];
  return false;
}

void CGeneralChar::ActSpawn(const ActionRecord* record, DoriBattleObject* object, DoriBattlePort* battle) {
  // Slot 0 is a filler: SpawnMonster uses neither slot nor counter.
  const ActionCall call{*this, *record, object, nullptr, battle, 0};
  DoriBattleObject* spawned = call.SpawnMonster(object->status[kStatSide], record->p[1], object->x, object->y);
  if (spawned == nullptr || spawned->character == nullptr) return;
  // A picture whose cell lies outside its sheet shows the sheet's corner instead.
  CCharacterSkeleton* character = spawned->character;
  CDrawTex* drawable = character->GetSprite();
  const TexRect sheet = TextureRect(drawable != nullptr ? drawable->packet.textureId : DrawPacket::kNoTexture);
  const bool missing = sheet.width == 0.0f && sheet.height == 0.0f;
  // A cell starting at 64 and 64 wide ends at 128, which lies outside a sheet 96 wide.
  const bool outside = drawable != nullptr && (drawable->packet.srcU + drawable->packet.srcW > sheet.width ||
                                               drawable->packet.srcV + drawable->packet.srcH > sheet.height);
  if (!missing && !outside) return;
  character->SetFrameOffset(0, 0.0f, 0.0f);
  character->SetFrameOffset(1, 0.0f, 0.0f);
  if (drawable != nullptr) {
    // Changed directly as well, since the frame offsets reach the packet only with the next
    // SetFrame.
    drawable->packet.srcU = 0.0f;
    drawable->packet.srcV = 0.0f;
  }
}

void CGeneralChar::ActEffect(const ActionRecord* record, DoriBattleObject* object) {
  const ActionCall call{*this, *record, object, nullptr, nullptr, 0};
  call.EffectAtObject(record->p[2], kMessageEffectDepth);
}

void CGeneralChar::ActMessage(const ActionRecord* record, DoriBattleObject* object, DoriBattleObject* other,
                              DoriBattlePort* battle, int slot, int32_t* outId) {
  if (!HasRootLayerScene() || record->p[5] == -1) return;
  DoriQuestRoot* root = DoriQuestRoot::Find();
  if (slot == kDefeatSlot && IsOnline(root)) {
    // Here p5 is an ActionID, while below it is the kind of message.
    ActionCall{*this, *record, object, other, battle, slot}.SubAction(record->p[5]);
    if (outId != nullptr) *outId = record->p[5];
    return;
  }
  if (root == nullptr) return;
  const RecordName name(record->name);
  const char* text = LabelOfName(name.text);
  if (text[0] != '\0') root->AddMessage(text, record->p[5]);
}

void CGeneralChar::ActNext(const ActionRecord* record, DoriBattleObject* object, DoriBattleObject* other,
                           DoriBattlePort* battle, int slot, int32_t* outId) {
  if (!HasRootLayerScene()) return;
  ActionCall{*this, *record, object, other, battle, slot}.GoToOrRunOnline(record->p[6], DoriQuestRoot::Find());
  // Reports the chosen id even when it was run at once and not installed.
  if (outId != nullptr) *outId = record->p[6];
}
