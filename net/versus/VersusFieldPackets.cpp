// The versus field, fight negotiation and town walk handlers: the other heroes' places, steps, marks and fight records.
#include "net/versus/VersusFieldPackets.h"

#include <cmath>

#include "foundation/Core.h"
#include "modes/dori/battle/DoriBattlePackets.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/VersusSend.h"
#include "net/versus/VersusPacketChecks.h"
#include "runtime/data/DataContext.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/util/cMovableNode.h"
#include "world/chars/CCharDori.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

namespace {

using versus::Drop;
using versus::Trace;
using versus::IsOwnPacket;
using versus::PacketAccepted;

// Applies what other players report about their heroes in the field and in town, and carries on
// the talks that start a shared fight. A handler checks the packet and its fields before it writes
// to the sender's hero, so a dropped packet changes nothing. An asker's PermissionFight_M is
// answered through the root, the reply arrives at the asker as PermissionFight_Y, and
// InToTheBattle marks a hero as fighting. The talks share the battle records of the heroes, where
// each member has one bit in the participants mask, and the pending-battle fields of the field
// scene.
constexpr float kTile = 64.0f;
// A record of this kind or higher asks to join a fight already under way; a lower one asks for a
// new fight.
constexpr int kFightJoining = 2;
constexpr int kFightHostile = 1;
constexpr int kAllPlayersMask = 0x0F;
constexpr int kStepEffect = 3;
constexpr float kTownY = 372.0f;
constexpr float kClassicTownY = 240.0f;
constexpr float kTownWalkSpeed = 10.666667f;
constexpr int kFacingUp = 0;
constexpr int kFacingRight = 1;
constexpr int kFacingDown = 2;
constexpr int kFacingLeft = 3;

bool ValidDirection(int direction) { return direction >= kFacingUp && direction <= kFacingLeft; }

// Null unless layer 2 is in the field, so a null result also serves the fight handlers as the test
// for being elsewhere.
CDoriField* LayerTwoField() {
  CSeqManagerMeta* layers = scenes::Layers();
  if (layers == nullptr || layers->Layer(2).currentSceneId != kDoriFieldSceneId) return nullptr;
  return dynamic_cast<CDoriField*>(layers->Layer(2).scene);
}

// The record's mask may name players 0-3 only.
bool MaskOfFour(const char* name, const DoriBattleEntry& record) {
  // A mask of 0x05 names players 0 and 2 and passes; 0x12 also sets bit 4, which is no player, and
  // is dropped.
  if ((record.participants & ~kAllPlayersMask) == 0) return true;
  Drop(name, "a member mask naming no player", record.participants);
  return false;
}

// The answer is the root's: it joins the asker's fight first when it says yes.
void Answer(CDoriZemra* root, bool yes, int state, int target) { root->SendPermissionFight(yes, state, target); }

cMovableNode* NodeOf(CCharDori* hero) { return hero != nullptr ? hero->GetNode() : nullptr; }

// Ends a walk in progress: with no frames left and the target equal to the place, the node has
// nowhere further to go. The place it left is kept in prevX and prevY.
void JumpTo(cMovableNode* node, float x, float y) {
  node->prevX = node->x;
  node->prevY = node->y;
  node->framesLeft = 0;
  node->x = node->targetX = x;
  node->y = node->targetY = y;
}

}  // namespace

// Puts a hero on a tile outright, where PakePro_Type16 walks it there.
void PakePro_Type15(std::span<const uint8_t> packet, int sender, CCharDori* hero, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_Type15";
  if (!PacketAccepted(kName, ADHOC_DORI_FIELDPLACE, packet, sender, root) || hero == nullptr) return;
  const GamePacket fields = GamePacket::From(packet.data());
  const int direction = fields.U8(11);
  const int tileX = fields.U8(12);
  const int tileY = fields.U8(13);
  const int16_t invincible = fields.S16(16);
  if (!ValidDirection(direction)) return Drop(kName, "a direction outside 0-3", direction);
  // The logged number packs both coordinates: tile (12, 7) appears as 12007.
  if (!versus::TileOnMap(root, tileX, tileY)) return Drop(kName, "a tile off the map", tileX * 1000 + tileY);
  if (invincible < 0) return Drop(kName, "a negative invincibility", invincible);
  hero->inBattle = 0;
  // A hero that is still invincible is never marked hostile, whatever the packet says.
  hero->hostile = invincible == 0 ? (fields.U8(14) != 0 ? 1 : 0) : 0;
  if (fields.U8(10) == 1) hero->battle.battleId = 0;
  // For an own packet just the marks above are taken. Going on would put the local hero back where
  // it stood when the packet was sent.
  if (IsOwnPacket(sender, root)) return;
  if (versus::LayerTwoSceneId() == kDoriFieldSceneId) {
    hero->SetDirection(direction);
    // Tile (3, 5) becomes the point (192, 320).
    if (cMovableNode* node = NodeOf(hero)) JumpTo(node, tileX * kTile, tileY * kTile);
  }
  hero->safetyCount = invincible;
  // Kept outside the field too, where the node is not moved and these numbers are the record of
  // where the hero stands.
  hero->fieldTileX = tileX;
  hero->fieldTileY = tileY;
}

void PakePro_Type16(std::span<const uint8_t> packet, int sender, CCharDori* hero, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_Type16";
  if (!PacketAccepted(kName, ADHOC_DORI_FIELDSTEP, packet, sender, root) || hero == nullptr) return;
  const GamePacket fields = GamePacket::From(packet.data());
  // These bytes are read as signed, so a step of 0xFF is -1, one tile left or up.
  const int direction = fields.S8(10);
  const int startX = fields.S8(11);
  const int startY = fields.S8(12);
  const int stepX = fields.S8(13);
  const int stepY = fields.S8(14);
  const int frames = fields.S8(15);
  const int16_t invincible = fields.S16(18);
  if (!ValidDirection(direction)) return Drop(kName, "a direction outside 0-3", direction);
  if (stepX < -1 || stepX > 1 || stepY < -1 || stepY > 1) return Drop(kName, "a step beyond one tile", stepX * 10 + stepY);
  // TileOnMap answers true while the map is absent or has no size, so the negative tiles are
  // tested separately.
  if (!versus::TileOnMap(root, startX, startY) || !versus::TileOnMap(root, startX + stepX, startY + stepY) ||
      startX < 0 || startY < 0 || startX + stepX < 0 || startY + stepY < 0) {
    return Drop(kName, "a tile off the map", startX * 1000 + startY);
  }
  if (frames < 0) return Drop(kName, "a negative step length", frames);
  if (invincible < 0) return Drop(kName, "a negative invincibility", invincible);
  hero->inBattle = 0;
  hero->hostile = invincible != 0 ? 0 : (fields.U8(17) == 1 ? 1 : 0);
  // As in PakePro_Type15, an own packet sets the battle and hostile marks but does not move the
  // hero.
  if (IsOwnPacket(sender, root)) return;
  hero->safetyCount = invincible;
  hero->SetDirection(direction);
  const float x = startX * kTile;
  const float y = startY * kTile;
  if (cMovableNode* node = NodeOf(hero)) {
    // The hero is first set on the start tile, so an error from an earlier step is not carried on.
    // This has to precede the lines below, because JumpTo clears framesLeft and the target.
    JumpTo(node, x, y);
    const float dx = stepX * kTile;
    const float dy = stepY * kTile;
    node->framesLeft = frames;
    node->targetX = x + dx;
    node->targetY = y + dy;
    // A step right from tile (4, 2) in 16 frames runs from x 256 to 320 at 4 a frame. A step of 0
    // frames takes the whole distance as its velocity instead of dividing by zero.
    node->velocityX = frames != 0 ? dx / static_cast<float>(frames) : dx;
    node->velocityY = frames != 0 ? dy / static_cast<float>(frames) : dy;
  }
  // The effect appears at the centre of the tile being left, 32 in from its corner, even if the
  // hero has no node.
  if (fields.U8(16) == 1) EffectEntry(0, 2, x + kTile / 2, y + kTile / 2, 0.0f, kStepEffect, 5, 0.0f, 0.0f);
  if (versus::LayerTwoSceneId() != kDoriFieldSceneId) {
    // Outside the field the tile arrived at is stored at once; in the field the moving node
    // carries the place.
    hero->fieldTileX = startX + stepX;
    hero->fieldTileY = startY + stepY;
  }
}

// Makes no exception for own packets, so the local sender's hero is marked as well.
void PakePro_FieldHostile(std::span<const uint8_t> packet, int sender, CCharDori* hero, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_FieldHostile";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_FIELDHOSTILE, packet, sender, root) || hero == nullptr) return;
  hero->hostile = 1;
  hero->inBattle = 0;
}

void PakePro_FieldInvincible(std::span<const uint8_t> packet, int sender, CCharDori* hero, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_FieldInvincible";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_FIELDINVINCIBLE, packet, sender, root) || hero == nullptr) return;
  const int16_t frames = GamePacket::From(packet.data()).S16(kGamePacketPayload);
  if (frames < 0) return Drop(kName, "a negative invincibility", frames);
  // Set for own packets too. While the local hero's count is not zero, PakePro_PermissionFight_M
  // refuses new fights.
  hero->safetyCount = frames;
  hero->inBattle = 0;
}

// Stores the fight the sender has entered and marks its hero as in battle.
void PakePro_InToTheBattle(std::span<const uint8_t> packet, int sender, CCharDori* hero, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_InToTheBattle";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_INTOTHEBATTLE, packet, sender, root) || hero == nullptr) return;
  if (IsOwnPacket(sender, root)) return;
  const DoriBattleEntry record = ReadFightRecord(packet.data() + kGamePacketPayload);
  if (!MaskOfFour(kName, record)) return;
  hero->battle = record;
  const int me = GetMyNetDori();
  CCharDori* mine = root->State().ownHero;
  // The local hero takes over the battle's id when the record names this player and the sender's
  // number is lower. With mask 0x06, player 2 takes it from player 1, but player 1 does not take
  // it from player 2.
  if (mine != nullptr && (record.participants & (1u << me)) != 0 && sender < me) mine->lastBattleId = record.battleId;
  hero->inBattle = 1;
}

// Handles another player's request to fight. Once the local hero is found, each path sends one
// answer, yes or no, so the asker is not left to its countdown.
void PakePro_PermissionFight_M(std::span<const uint8_t> packet, int sender, CCharDori* hero, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_PermissionFight_M";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_PERMISSIONFIGHT_M, packet, sender, root) || hero == nullptr) return;
  if (IsOwnPacket(sender, root)) return;
  const DoriBattleEntry record = ReadFightRecord(packet.data() + kGamePacketPayload);
  if (!MaskOfFour(kName, record)) return;
  // The asker's record is stored before the decision and stays even if the request is refused.
  hero->battle = record;
  CCharDori* mine = root->State().ownHero;
  if (mine == nullptr) return;
  const int me = GetMyNetDori();
  const int scene = versus::LayerTwoSceneId();
  if (record.kind >= kFightJoining) {
    // Joining is agreed to just when this machine is in that same battle. The sender's bit is
    // added before the answer goes out: 0x01 with sender 2 becomes 0x05.
    if (scene == kDoriBattleSceneId && mine->battle.battleId == record.battleId) {
      mine->battle.participants = static_cast<uint8_t>(mine->battle.participants | (1u << sender));
      Answer(root, true, mine->battle.kind, sender);
    } else {
      Answer(root, false, mine->battle.kind, sender);
    }
    return;
  }
  CDoriField* field = LayerTwoField();
  // A new fight is refused away from the field and while the local hero is invincible.
  if (field == nullptr || mine->safetyCount != 0) {
    Answer(root, false, 0, sender);
    return;
  }
  field->battlePending = 1;
  field->battleId = record.battleId;
  field->battleSyncKind = -1;
  // -1 differs from the 0 that PakePro_PermissionFight_Y writes to make the field give the battle
  // up.
  field->battleSyncCountdown = -1;
  int area = 0;
  if (CMapChip* map = root->CurrentMap(); map != nullptr && NodeOf(mine) != nullptr) {
    const int tile = map->GetChipAtPixel(2, NodeOf(mine)->x, NodeOf(mine)->y);
    // The terrain comes from the layer 2 tile under the local hero: tile 5 gives 3, while 0, 1, a
    // missing map or a missing node give 0.
    area = tile >= 2 ? tile - 2 : 0;
  }
  field->terrain = area;
  // Of two players just the lower-numbered one can claim the hostile state: a hostile player 1
  // answers player 2 with 1, but a hostile player 2 answers player 1 with 0.
  Answer(root, true, mine->hostile != 0 && sender >= me ? kFightHostile : 0, sender);
  // Runs after the answer, since a yes joins the asker's fight and so settles the mask and id
  // copied here. The other members' heroes then agree with the local one; this player and the
  // sender are passed over.
  for (int n = 0; n < 4; ++n) {
    if (n == me || n == sender || (mine->battle.participants & (1u << n)) == 0) continue;
    CGameNetPlayer* other = versus::RecordOfPlayer(n);
    CCharDori* otherHero = other != nullptr ? other->PlayerInfo().hero : nullptr;
    if (otherHero == nullptr) continue;
    otherHero->battle.participants = mine->battle.participants;
    otherHero->battle.battleId = mine->battle.battleId;
  }
}

// Takes the reply to this machine's own request. It matters while the field is still on layer 2
// and is ignored elsewhere.
void PakePro_PermissionFight_Y(std::span<const uint8_t> packet, int sender, CCharDori* hero, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_PermissionFight_Y";
  Trace(kName, sender);
  if (!PacketAccepted(kName, ADHOC_DORI_PERMISSIONFIGHT_Y, packet, sender, root) || hero == nullptr) return;
  if (IsOwnPacket(sender, root)) return;
  CDoriField* field = LayerTwoField();
  if (field == nullptr) return;
  if (packet[kGamePacketPayload] != 1) {
    // The wait runs out: the field gives the battle up on its next frame.
    // Clearing the sync kind instead would end the wait as agreed and start it.
    field->battleSyncCountdown = 0;
    return;
  }
  // The record starts one byte later than in a request, because the yes or no comes first.
  const DoriBattleEntry record = ReadFightRecord(packet.data() + kGamePacketPayload + 1);
  if (!MaskOfFour(kName, record)) return;
  hero->battle = record;
  if (CCharDori* mine = root->State().ownHero) {
    mine->battle.participants = static_cast<uint8_t>(mine->battle.participants | (1u << sender));
  }
  // One bit per player who agreed: player 3 adds 8. It is set even when there is no local hero to
  // update.
  field->acknowledgedPlayers |= 1 << sender;
}

// Follows a hero along the town street. The hero walks if both machines show the same scene and
// area; otherwise at most its stored place is brought up to date.
void PakePro_Type22(std::span<const uint8_t> packet, int sender, CCharDori* hero, CDoriZemra* root) {
  static constexpr const char* kName = "PakePro_Type22";
  if (!PacketAccepted(kName, ADHOC_DORI_TOWNWALK, packet, sender, root) || hero == nullptr) return;
  const float x = GamePacket::From(packet.data()).F32(kGamePacketPayload + 2);
  // Without this a NaN would fail the comparisons below and reach the node as its place.
  if (!std::isfinite(x)) return Drop(kName, "a town x that is no number", 0);
  const int area = packet[kGamePacketPayload];
  // Stored before any scene test, so the area is known even while the hero is not in view.
  hero->townArea = area;
  if (IsOwnPacket(sender, root)) return;
  cMovableNode* node = NodeOf(hero);
  if (node == nullptr) return;
  CSeqManagerMeta* layers = scenes::Layers();
  const int scene = versus::LayerTwoSceneId();
  if (scene == packet[kGamePacketScene] && layers != nullptr) {
    CSeqSkeleton* local = layers->Layer(2).scene;
    // The packet has one byte for the area, so just the low byte of requestInt is compared: 0x103
    // matches area 3. With no scene, -1 matches no area.
    const int localArea = local != nullptr ? local->requestInt & 0xFF : -1;
    if (localArea != area) return;
    const float y = DataClassicLook() ? kClassicTownY : kTownY;
    // Worked out before the node is moved; after SetPos both x values would be equal and the hero
    // would face right.
    const int facing = node->x > x ? kFacingLeft : kFacingRight;
    // A flag of 1 or an inactive hero is placed at once instead of walking in from an old
    // position.
    if (packet[kGamePacketPayload + 1] == 1 || !hero->IsActive()) {
      node->SetPos(x, y);
      hero->SetDirection(facing);
    } else if (node->targetX == x) {
      hero->SetDirection(hero->direction);
    } else {
      node->MoveToSpeed(x, y, kTownWalkSpeed);
      hero->SetDirection(facing);
    }
    return;
  }
  // Seen from another scene, only x changes. A hero facing up or down is turned right, so it is
  // left with a sideways facing.
  node->SetPos(x, node->y);
  if (hero->direction == kFacingUp || hero->direction == kFacingDown) hero->SetDirection(kFacingRight);
}

// Null means the type is not one of these, and the caller must test for it.
VersusBattleHandler VersusFieldHandlerOf(int type) {
  switch (type) {
    case ADHOC_DORI_FIELDPLACE: return &PakePro_Type15;
    case ADHOC_DORI_FIELDSTEP: return &PakePro_Type16;
    case ADHOC_DORI_FIELDHOSTILE: return &PakePro_FieldHostile;
    case ADHOC_DORI_FIELDINVINCIBLE: return &PakePro_FieldInvincible;
    case ADHOC_DORI_INTOTHEBATTLE: return &PakePro_InToTheBattle;
    case ADHOC_DORI_PERMISSIONFIGHT_M: return &PakePro_PermissionFight_M;
    case ADHOC_DORI_PERMISSIONFIGHT_Y: return &PakePro_PermissionFight_Y;
    case ADHOC_DORI_TOWNWALK: return &PakePro_Type22;
    default: return nullptr;
  }
}
