// The live map rule choice: the host's menu and rule, the others' wait for the fixed rule, the stage start and the way back to the start menu.
#include "devtools/online/CWin32DebugLiveMap.h"

#include "foundation/Core.h"
#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/SteamNetGameRule.h"
#include "net/SteamNetProtocol.h"
#include "net/versus/VersusSceneSteps.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"

namespace debuglivemap {

constexpr uint32_t kBlack = 0xff000000;
constexpr int kCursorX = 16;
constexpr int kLabelX = 32;
constexpr int kValueX = 128;
constexpr int kFirstRowY = 24;
constexpr int kRowStep = 16;
constexpr int kWaitX = 24;
constexpr int kWaitY = 20;
constexpr int kRootLayer = 1;

// The local player's slot 0-3 in the session, -1 without one.
int LocalSlot() {
  const CGameNetWork* network = CGameNetWork::Instance();
  const int slot = network != nullptr ? network->LocalSlot() : -1;
  return slot >= 0 && slot < kPlayerSlots ? slot : -1;
}

void SetHardMode(uint8_t value) {
  if (Global* global = Global::Existing()) global->Progress().hard_mode = value;
}

}  // namespace debuglivemap

bool CWin32DebugLiveMap::LocalIsHost() {
  CGameNetWork* network = CGameNetWork::Instance();
  if (network == nullptr || !network->Lobby().IsEntered()) return false;
  const CSteamID owner = network->Lobby().GetOwnerID();
  return owner.IsValid() && owner == CGameNetWork::MyID();
}

int CWin32DebugLiveMap::Init(int, const char*) {
  if (Root() == nullptr) ruk::LogLine(ruk::kWarning, "CWin32DebugLiveMap: no hero mode root in layer 1\n");
  mapCount_ = kMapCount;
  startPosition_ = 0;
  return 0;
}

// Looked up on every use: layer 1 may change under this scene (an error scene
// replaces the root), and a kept pointer would then outlive it.
CDoriZemra* CWin32DebugLiveMap::Root() {
  CSeqManagerMeta* layers = scenes::Layers();
  return layers != nullptr ? dynamic_cast<CDoriZemra*>(layers->Layer(debuglivemap::kRootLayer).scene) : nullptr;
}

bool CWin32DebugLiveMap::Hametsu() const {
  const CDoriZemra* root = Root();
  return root != nullptr && root->hardRule != 0;
}

int CWin32DebugLiveMap::Update() {
  if (finished_) return 0;
  if (LocalIsHost() && !ruleSent_) {
    UpdateHost();
  } else {
    UpdateOther();
  }
  return 0;
}

void CWin32DebugLiveMap::UpdateHost() {
  using versusscenes::PressedOrRepeated;
  if (versusscenes::Pressed(logical_key::kDecide)) {
    SendRule();
  } else if (versusscenes::Pressed(logical_key::kCancel)) {
    Leave();
  } else if (PressedOrRepeated(logical_key::kUp)) {
    row_ = WrapDebugIndex(row_ - 1, kRows);
  } else if (PressedOrRepeated(logical_key::kDown)) {
    row_ = WrapDebugIndex(row_ + 1, kRows);
  } else if (PressedOrRepeated(logical_key::kLeft)) {
    Step(-1);
  } else if (PressedOrRepeated(logical_key::kRight)) {
    Step(1);
  }
}

void CWin32DebugLiveMap::Step(int direction) {
  switch (row_) {
    case kRowMap:
      map_ = WrapDebugIndex(map_ + direction, mapCount_);
      break;
    case kRowHametsu:
      if (CDoriZemra* root = Root()) root->hardRule = root->hardRule != 0 ? 0 : 1;
      break;
    case kRowStartPosition:
      startPosition_ = WrapDebugIndex(startPosition_ + direction, kStartPositions);
      break;
    default:
      break;
  }
}

void CWin32DebugLiveMap::SendRule() {
  SteamNetGameRuleNotice rule{0, 0, 0, 0, 0, 0, {0, 1, 2, 3}};
  rule.map = static_cast<int8_t>(map_);
  rule.hametsu = Hametsu() ? 1 : 0;
  // The packet carries the process's rule: this one becomes it, and fixes
  // on every machine when the packet comes back from the owner.
  SteamNetGameRule::Current() = rule;
  SteamNetGameRule::Set(&rule);
  const int slot = debuglivemap::LocalSlot();
  if (slot >= 0) startPosition_ = rule.startPositions[slot];
  // The owner fixes the rule with an order of the start points of its own,
  // which every other player takes its point from: the host waits for it
  // too, so no two players are given one point.
  ruleSent_ = true;
}

void CWin32DebugLiveMap::UpdateOther() {
  if (!SteamNetGameRule::Current().fixed) {
    if (versusscenes::Pressed(logical_key::kCancel)) Leave();
    return;
  }
  SteamNetGameRuleNotice rule;
  SteamNetGameRule::Get(&rule);
  if (CDoriZemra* root = Root()) root->hardRule = rule.hametsu;
  map_ = WrapDebugIndex(rule.map, mapCount_);
  const int slot = debuglivemap::LocalSlot();
  if (slot >= 0) startPosition_ = WrapDebugIndex(rule.startPositions[slot], kStartPositions);
  Start(slot >= 0);
}

void CWin32DebugLiveMap::Start(bool hasStartPosition) {
  finished_ = true;
  debuglivemap::SetHardMode(Hametsu() ? 1 : 0);
  if (CDoriZemra* root = Root()) {
    root->StartStageById(kFirstMapId + map_, 0, 0);
    root->ResetQuest();
    // A player without a slot has no entry in the rule's table: it keeps the stage's own start.
    if (hasStartPosition) {
      root->SetStartPosition(startPosition_);
    } else {
      ruk::LogLine(ruk::kWarning, "CWin32DebugLiveMap: no player slot, no start position\n");
    }
    root->ResetStage();
  }
  scenes::RequestSubScene(kFieldSceneId, 0, "");
}

void CWin32DebugLiveMap::Leave() {
  finished_ = true;
  debuglivemap::SetHardMode(0);
  versusscenes::LeaveToTitle();
}

DebugTextLines CWin32DebugLiveMap::ScreenLines() const {
  using namespace debuglivemap;
  DebugTextLines lines;
  if (!LocalIsHost()) {
    AddDebugLine(lines, kWaitX, kWaitY, kBlack, "Wait for decision from host");
    return lines;
  }
  AddDebugLine(lines, kCursorX, kFirstRowY + kRowStep * row_, kBlack, ">");
  AddDebugLine(lines, kLabelX, kFirstRowY, kBlack, "Map");
  AddDebugLine(lines, kValueX, kFirstRowY, kBlack, "[%02d] (Multi player map[%02d])", kFirstMapId + map_, map_ + 1);
  AddDebugLine(lines, kLabelX, kFirstRowY + kRowStep, kBlack, "Hametsu");
  AddDebugLine(lines, kValueX, kFirstRowY + kRowStep, kBlack, "%s", Hametsu() ? "[YES]" : "[NO]");
  AddDebugLine(lines, kLabelX, kFirstRowY + 2 * kRowStep, kBlack, "Start Position");
  AddDebugLine(lines, kValueX, kFirstRowY + 2 * kRowStep, kBlack, "[%d]", startPosition_);
  return lines;
}

int CWin32DebugLiveMap::Draw() {
  DrawDebugLines(ScreenLines(), true);
  return 0;
}
