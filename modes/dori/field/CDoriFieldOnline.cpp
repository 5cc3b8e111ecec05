// The field's online play: the synchronised start, heroes meeting on a tile, the wait for a battle's answers, the other players' markers and the field's packets.
#include <algorithm>
#include <cmath>

#include "foundation/Core.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/VersusSession.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/services/VersusLink.h"
#include "runtime/util/Geometry.h"
#include "runtime/util/cMovableNode.h"
#include "world/chars/CCharDori.h"
#include "world/map/CMapChip.h"

namespace {

constexpr int kPlayers = VersusSession::kSlots;
constexpr int32_t kBattleIdsPerPlayer = 100000;
// Past this distance a hero on the field is shown by an arrow, not by its name.
constexpr float kNearMarker = 260.0f;
// The members' names are laid out in text slot 33 + 2 x player number.
constexpr int kFirstNameSlot = 33;
constexpr int kIconLayer = 4;
constexpr float kIconSize = 64.0f;
constexpr uint32_t kUntinted = 0xFFFFFFFFu;

bool ValidPlayer(int player) { return player >= 0 && player < kPlayers; }

int NameSlot(int player) { return kFirstNameSlot + 2 * player; }

Vec2 ScreenOf(float x, float y) {
  float cameraX = 0.0f, cameraY = 0.0f;
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->GetCameraOffset(cameraX, cameraY);
  return {x - cameraX, y - cameraY};
}

}  // namespace

int CDoriField::MyPlayerNumber() const {
  if (!Online()) return 0;
  const int player = VersusMyPlayerNumber();
  // A slot that cannot be found counts as player 0.
  return ValidPlayer(player) ? player : 0;
}

void CDoriField::SendPlace(int kind) {
  const CCharDori* hero = Hero();
  root->SendFieldPosition(kind, kind == 1 || hero == nullptr ? 0 : hero->hostile);
}

// The root's sender keeps to online play and to the flags below 100.
void CDoriField::ShareFlag(int flag, bool on) {
  if (root != nullptr) root->SendFlagControl(flag, on);
}

int32_t CDoriField::TerrainAt(float x, float y) const {
  const CMapChip* map = Map();
  const int collision = map != nullptr ? map->GetChipAtPixel(2, x, y) : 0;
  return collision >= 2 ? collision - 2 : 0;
}

// ---- The start ----

void CDoriField::PlaceMembers() {
  VersusSession& session = CurrentVersusSession();
  session.SetMySemantics(kMemberOnField);
  const DoriRootState& shared = root->State();
  for (int slot = 0; slot < kPlayers; ++slot) {
    if (!session.SlotPresent(slot)) continue;
    CCharDori* hero = session.SlotHero(slot);
    if (hero == nullptr) {
      ruk::LogLine(ruk::kNotice, "CCharDori not found. try to add instantly.");
      hero = root->addNewDori(session.SlotName(slot), slot);
      if (hero != nullptr) session.SetSlotHero(slot, hero);
      session.RefreshSlotName(slot);
    }
    if (hero == nullptr) continue;
    // Every hero standing at the start takes part in this race: it is drawn,
    // gets a plate and a row in the result.
    hero->present = 1;
    hero->GetNode()->SetPos(shared.fieldX, shared.fieldY);
    hero->SetDirection(root->savedFieldDir);
    hero->SetAnimSpeed(2.0f);
  }
  session.SetMySemantics(kMemberOnField);
}

bool CDoriField::UpdateWaitVSStandBy() {
  VersusSession& session = CurrentVersusSession();
  for (int slot = 0; slot < kPlayers; ++slot) {
    if (!session.SlotPresent(slot)) continue;
    const int32_t semantics = session.Semantics(slot);
    if (semantics == kMemberLoading || semantics > kMemberStandingBy) return false;
  }
  session.SetMySemantics(kMemberStandingBy);
  ruk::LogLine(ruk::kInfo, "(OK) CDoriField::UpdateWaitVSStandBy()");
  return true;
}

bool CDoriField::UpdateWaitVSConfirm() {
  VersusSession& session = CurrentVersusSession();
  if (session.IsHost()) {
    // Members outside the quest (0, 1) do not hold the start back.
    for (int slot = 0; slot < kPlayers; ++slot) {
      if (!session.SlotPresent(slot)) continue;
      const int32_t semantics = session.Semantics(slot);
      if ((semantics >= 2 && semantics <= kMemberOnField) || semantics > kMemberStandingBy) return false;
    }
    if (!session.SendStartSync()) ruk::LogLine(ruk::kWarning, "* SteamNetStartSync encode failed");
  }
  ruk::LogLine(ruk::kInfo, "(OK) CDoriField::UpdateWaitVSConfirm()");
  return true;
}

bool CDoriField::UpdateWaitVSGetReady() {
  VersusSession& session = CurrentVersusSession();
  if (session.Semantics(session.LocalSlot()) != kMemberGo) return false;
  ruk::LogLine(ruk::kInfo, "(OK) CDoriField::UpdateWaitVSGetReady()");
  return true;
}

// ---- Meeting on a tile ----

void CDoriField::CheckPlayerMeeting() {
  if (!Online()) return;
  CCharDori* hero = Hero();
  if (hero == nullptr || Map() == nullptr) return;
  // A battle already prepared (an encounter, or another player's request
  // taken this frame) is not replaced by a new request.
  if (battlePending || battleSyncKind != 0) return;
  const cMovableNode* node = hero->GetNode();
  const int tileX = static_cast<int>(node->x / kGrid);
  const int tileY = static_cast<int>(node->y / kGrid);
  const int me = MyPlayerNumber();
  VersusSession& session = CurrentVersusSession();

  bool meet = false;
  int32_t joined = 0;
  const CCharDori* toJoin = nullptr;
  // Those a fight would ask: the own hero and every hero that can be met.
  uint8_t meetable[kPlayers] = {};
  meetable[me] = 1;
  // The battle each hero fighting on the tile is in.
  int32_t fightingIn[kPlayers] = {};
  bool fighting[kPlayers] = {};
  for (int slot = 0; slot < kPlayers; ++slot) {
    const CCharDori* other = session.SlotHero(slot);
    if (other == nullptr || other == hero || other->fieldTileX != tileX || other->fieldTileY != tileY) continue;
    const int player = other->playerIndex;
    if (!ValidPlayer(player) || player == me) continue;
    if (other->sceneId == kSceneId) {
      // A hero under its safety time can be neither met nor asked.
      if (other->safetyCount == 0) {
        meet = true;
        meetable[player] = 1;
      }
    } else if (other->sceneId == kDoriBattleSceneId) {
      if (other->battle.battleId == hero->lastBattleId) {
        joined = other->battle.battleId;
      } else {
        fighting[player] = true;
        fightingIn[player] = other->battle.battleId;
        toJoin = other;
      }
    }
  }
  hero->lastBattleId = joined;

  auto request = [&](int32_t id, int32_t kind, int32_t team, const uint8_t (&players)[kPlayers]) {
    root->RequestPermissionFight(id, kind == kSyncJoin, team, players);
    battleId = id;
    battleSyncKind = kind;
    battlePending = 1;
    monsterTeam = team;
    terrain = TerrainAt(static_cast<float>(tileX) * kGrid, static_cast<float>(tileY) * kGrid);
    battleLabel = -1;
    involvedPlayers = 0;
    for (int player = 0; player < kPlayers; ++player) {
      if (players[player] != 0) involvedPlayers |= 1 << player;
    }
    acknowledgedPlayers = 0;
  };
  if (toJoin != nullptr) {
    // Only the heroes of the battle joined are asked: a bystander on the tile
    // would answer no and call the join off.
    uint8_t members[kPlayers] = {};
    members[me] = 1;
    for (int player = 0; player < kPlayers; ++player) {
      if (fighting[player] && fightingIn[player] == toJoin->battle.battleId) members[player] = 1;
    }
    request(toJoin->battle.battleId, kSyncJoin, toJoin->battle.monsterTeam, members);
  } else if (meet && hero->hostile != 0) {
    const int32_t id = (me + 1) * kBattleIdsPerPlayer + frameCount % kBattleIdsPerPlayer;
    request(id, kSyncFight, -1, meetable);
  }
}

bool CDoriField::UpdateBattleSync() {
  if (battleSyncKind != kSyncFight && battleSyncKind != kSyncJoin) return true;
  if (--battleSyncCountdown < 0) {
    battlePending = 0;
    return true;
  }
  if (!Online()) return true;
  const int me = MyPlayerNumber();
  VersusSession& session = CurrentVersusSession();
  int asked = 0;
  int agreed = 0;
  for (int slot = 0; slot < kPlayers; ++slot) {
    const CCharDori* other = session.SlotHero(slot);
    if (other == nullptr || other->present == 0 || !ValidPlayer(other->playerIndex) || other->playerIndex == me) continue;
    const int bit = 1 << other->playerIndex;
    if ((involvedPlayers & bit) == 0) continue;
    ++asked;
    if ((acknowledgedPlayers & bit) != 0) ++agreed;
  }
  if (asked != agreed) return false;
  // Everyone who agreed goes into the battle under one record.
  const int32_t members = acknowledgedPlayers | (1 << me);
  auto stamp = [&](CCharDori* member) {
    member->battle.participants = static_cast<uint8_t>(members & 0xFF);
    member->battle.battleId = battleId;
    member->battle.monsterTeam = static_cast<int16_t>(monsterTeam);
  };
  CCharDori* own = Hero();
  if (own != nullptr) stamp(own);
  for (int slot = 0; slot < kPlayers; ++slot) {
    CCharDori* other = session.SlotHero(slot);
    if (other == nullptr || other == own || other->present == 0 || !ValidPlayer(other->playerIndex)) continue;
    if ((members & (1 << other->playerIndex)) != 0) stamp(other);
  }
  return true;
}

// ---- Markers ----

void CDoriField::DrawPlayerMarkers() {
  CCharDori* own = Hero();
  if (own == nullptr) return;
  VersusSession& session = CurrentVersusSession();
  // Every slot held, not only the first as many as there are players: a
  // player who left leaves a gap.
  for (int slot = 0; slot < kPlayers; ++slot) {
    if (!session.SlotPresent(slot)) continue;
    CCharDori* other = session.SlotHero(slot);
    if (other == nullptr || other == own || other->present == 0 || other->shown == 0) continue;
    if (!ValidPlayer(other->playerIndex)) continue;
    DrawMarker(*other, *own);
  }
}

void CDoriField::DrawMarker(CCharDori& other, CCharDori& own) {
  const int player = other.playerIndex;
  const uint32_t colour = GetPlayerColor(player);
  const int slot = NameSlot(player);
  if (other.sceneId == kSceneId) {
    const cMovableNode* from = own.GetNode();
    const cMovableNode* to = other.GetNode();
    const float distance = std::hypot(to->x - from->x, to->y - from->y);
    if (distance > kNearMarker) {
      const Vec2 centre{from->x + 32.0f, from->y + 32.0f};
      Vec2 reach;
      DrawDirectionArrow(centre, &reach, colour, centre.x, centre.y, Vec2{to->x + 32.0f, to->y + 32.0f});
      // The name sits where the arrow points, centred on that point.
      const Vec2 at = ScreenOf(centre.x + reach.x, centre.y + reach.y);
      const float halfWidth = static_cast<float>(GetTextSlotWidth(slot)) / 2.0f;
      const float halfHeight = static_cast<float>(GetTextSlotHeight(slot)) / 2.0f;
      DrawTextSlot(slot, at.x - halfWidth, at.y - halfHeight, static_cast<float>(player + 50), 1.0f, colour);
    } else {
      const Vec2 at = ScreenOf(to->x, to->y - 16.0f);
      DrawTextSlot(slot, at.x, at.y, static_cast<float>(player * 50), 1.0f, colour);
    }
    return;
  }
  // A hero in another scene shows its face on the tile it left the field from.
  Vec2 point;
  const int32_t texture = other.GetPortrait(&point, player);
  const float srcX = IsClassicLook() ? 0.0f : point.x;
  const float srcY = IsClassicLook() ? 128.0f : point.y - 24.0f;
  float offsetX = player % 2 == 0 ? -32.0f : 32.0f;
  float offsetY = player < 2 ? -32.0f : 32.0f;
  if (other.sceneId == kDoriBattleSceneId) {
    offsetY = 0.0f;
    offsetX = other.battle.kind % 2 != 0 ? 32.0f : -32.0f;
  }
  const float tileX = static_cast<float>(other.fieldTileX) * kGrid;
  const float tileY = static_cast<float>(other.fieldTileY) * kGrid;
  DrawSprite(kIconLayer, texture, tileX + offsetX, tileY + offsetY, static_cast<float>(player + 50), 0.0f, 0.0f,
             kIconSize, kIconSize, srcX, srcY, kIconSize, kIconSize, kUntinted, DrawPacket::kWorldSprite);
  const Vec2 at = ScreenOf(tileX, tileY - 32.0f * static_cast<float>(player));
  DrawTextSlot(slot, at.x, at.y, static_cast<float>(player + 60), 1.0f, colour);
}
