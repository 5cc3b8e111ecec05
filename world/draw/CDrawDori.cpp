// CDrawDori: drawables, part numbers and caches, the rebuilds, the part textures, and placing the composed pictures.
#include "world/draw/CDrawDori.h"


#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/Colours.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/WholeNumber.h"
#include "world/draw/CTextureBank.h"
#include "world/draw/DrawDoriRoot.h"
#include "world/draw/PartTextures.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

using dori_parts::BattleEntry;
using dori_parts::BuildIfMissing;
using dori_parts::ClassicOrder;
using dori_parts::FieldEntryNamed;
using dori_parts::HeroFieldRunning;
using dori_parts::Info;
using dori_parts::kBody;
using dori_parts::kFoot;
using dori_parts::kHead;
using dori_parts::kLeftHand;
using dori_parts::kRide;
using dori_parts::kRightHand;
using dori_parts::Number;
using dori_parts::NumberEntry;
using dori_parts::NumberRef;
using dori_parts::PartInfo;
using dori_parts::Release;
using dori_parts::Take;

namespace {

// The six part bits without kDoriBitBase, 0x7E in all. The battle texture steps return it when the
// bank is missing or the player index is out of range; with each part marked as failed,
// TakeCleanParts copies nothing and the next rebuild tries again.
constexpr uint32_t kBattleFailure =
    kDoriBitHead | kDoriBitBody | kDoriBitRightHand | kDoriBitLeftHand | kDoriBitFoot | kDoriBitRide;
// The ride is left out because it has no numbered texture to swap; the battle steps just record
// its number in the bank.
constexpr int kFieldParts[] = {kHead, kBody, kRightHand, kLeftHand, kFoot};
constexpr int kShadowEffect = 123;
constexpr int kSlopeDown = 10;
constexpr int kSlopeUp = 11;

bool ValidDrawPlayer(int p) { return p >= 0 && p < CDrawDori::kPlayerCount; }

// Null while no Global exists, so callers must test the result before they create or submit
// anything.
CDrawMgr* DrawManager() {
  Global* global = Global::Existing();
  return global != nullptr ? global->drawMgr : nullptr;
}

}  // namespace

// owner_ is set before the body runs, and Reset needs it to create the drawables. The virtual
// ResetComposed called from there resolves to this class's version during construction, not to a
// subclass's override.
CDrawDori::CDrawDori(uint32_t owner) : owner_(owner) { Reset(); }

CDrawDori::~CDrawDori() { ReleaseSprites(); }

// Restores pose, position, cell size and scale, and forgets the composed pictures. The six part
// numbers and battleMode stay as they are. Without a draw manager the drawables remain null, and a
// later Reset can still create them.
void CDrawDori::Reset() {
  direction = 0;
  x = 0.0f;
  y = 0.0f;
  frame = 0;
  cellWidth = 64.0f;
  cellHeight = 64.0f;
  scale = 2.0f;
  // A second reset keeps the drawables it already holds.
  if (CDrawMgr* manager = DrawManager()) {
    for (CDrawTex*& drawable : partDrawables_) {
      if (drawable == nullptr) drawable = manager->CreateDrawTex(kDrawGroup, owner_);
    }
    if (picture_ == nullptr) picture_ = manager->CreateDrawTex(kDrawGroup, owner_);
  }
  moving = 1;
  // With the caches at -1 the next unforced rebuild composes again even if the equipment has not
  // changed.
  ResetComposed();
}

void CDrawDori::ReleaseSprites() {
  // Only this drawer's own drawables go: several drawers (and the mount) may
  // share an owner id, and releasing by owner would pull theirs away.
  for (CDrawTex*& drawable : partDrawables_) DeleteDrawTex(drawable);
  DeleteDrawTex(picture_);
}

// The argument order differs from DoriParts (head, body, right hand, left hand, foot, ride) and
// has the direction in second place. As these are all integers, a swapped pair compiles without
// complaint.
void CDrawDori::SetEquipAll(int32_t head, int newDirection, int32_t body, int32_t foot, int32_t rightHand,
                            int32_t leftHand, int32_t ride) {
  direction = newDirection;
  SetHeadFor(newDirection, head);
  SetBodyFor(newDirection, body);
  SetFootFor(newDirection, foot);
  SetRideFor(newDirection, ride);
  SetRightHandFor(newDirection, rightHand);
  SetLeftHandFor(newDirection, leftHand);
  // Online, each scene rebuilds every player's pictures with its own index.
  const Global* global = Global::Existing();
  if (global != nullptr && global->IsNetPlay()) return;
  // Offline, index 0 takes the dressed character and index 1 the default look that PlacePreview
  // shows. The rebuilds come first because a rebuild that runs clears the default-done flags,
  // which makes the two default compositions below run again.
  RebuildField(0, false);
  RebuildBattle(0, false);
  ComposeDefaultField(1);
  ComposeDefaultBattle(1);
}

// --- Part sprites (only the subclasses' hooks use them) ---

void CDrawDori::SetSheetFrame(CDrawTex* drawable, int32_t baseTexture, int pose, float offsetX, float offsetY) {
  if (drawable == nullptr) return;
  if (battleMode != 0) {
    // A battle cell is 128 pixels against the field's 64, so the same pose offset is multiplied by
    // 8 here and by 4 below. In this mode baseTexture is read as a part slot, not as a texture id,
    // and the pose is not used.
    SetBattleSheetFrame(drawable, baseTexture, offsetX * 8.0f, offsetY * 8.0f);
    return;
  }
  // 5 x 4 pose groups, each 3 frames by 4 directions of 64-pixel cells.
  const int p = pose % 20;
  DrawPacket& packet = drawable->packet;
  // Twenty poses fill one texture. Pose 27 with frame 1 and direction 2 takes the next texture and
  // p = 7, which is group column 2, group row 1; the source cell then starts at U (2 * 3 + 1) * 64
  // = 448 and V (1 * 4 + 2) * 64 = 384.
  packet.textureId = baseTexture + pose / 20;
  packet.SetSrc({float(((p % 5) * 3 + frame) * 64), float(((p / 5) * 4 + direction) * 64), 64.0f, 64.0f});
  packet.SetDest({offsetX * 4.0f, offsetY * 4.0f, cellWidth, cellHeight});
}

void CDrawDori::SetSheetFrameCentred(CDrawTex* drawable, int32_t baseTexture, int pose) {
  SetSheetFrame(drawable, baseTexture, pose, 0.0f, 0.0f);
}

void CDrawDori::SetBattleSheetFrame(CDrawTex* drawable, int32_t slotValue, float offsetX, float offsetY) {
  if (drawable == nullptr) return;
  DrawPacket& packet = drawable->packet;
  // A field slot and its battle slot share one texture: 47 and 48 give 358, 49 and 50 give 359, up
  // to 57 and 58, which give 363. Any other value leaves the packet's texture id as it was.
  if (slotValue >= kSlotHeadField && slotValue <= kSlotRideBattle) packet.textureId = 358 + (slotValue - 47) / 2;
  packet.SetDest({offsetX, offsetY, 128.0f, 128.0f});
  // The sheet has two rows: directions 0 and 1 read the first, 2 and 3 the second.
  packet.SetSrc({float(frame * 128), float((direction / 2) * 128), 128.0f, 128.0f});
}

void CDrawDori::ApplyPartDepths() {
  // The direction indexes the order table, so a value outside 0 to 3 leaves the depths unchanged.
  if (direction < 0 || direction > 3) return;
  const int(&order)[6] = ClassicOrder(direction);
  for (int i = 0; i < 6; ++i) {
    // The order runs from back to front: the first part gets depth 10 and the last 15, so later
    // parts cover earlier ones.
    if (CDrawTex* drawable = partDrawables_[order[i]]) drawable->packet.depth = 10.0f + float(i);
  }
}

// Passes the stored numbers through the virtual setters again. Here that writes back the same
// values; a subclass that overrides a setter can use the call to refresh its part sprite for the
// new direction and frame.
void CDrawDori::ApplyParts() {
  SetHeadFor(direction, head_);
  SetBodyFor(direction, body_);
  SetFootFor(direction, foot_);
  SetRideFor(direction, ride_);
  SetRightHandFor(direction, rightHand_);
  SetLeftHandFor(direction, leftHand_);
}

void CDrawDori::UpdateHeadSprite() { UpdatePartSprite(partDrawables_[kHead], head_, 0.0f, -6.0f); }
void CDrawDori::UpdateBodySprite() { UpdatePartSprite(partDrawables_[kBody], body_, 0.0f, 0.0f); }
void CDrawDori::UpdateFootSprite() { UpdatePartSprite(partDrawables_[kFoot], foot_, 0.0f, 0.0f); }
void CDrawDori::PartHook8() {}
void CDrawDori::PartHook9() {}
// Empty in this class, so the head, body and foot updates above have no effect unless a subclass
// overrides this hook.
void CDrawDori::UpdatePartSprite(CDrawTex*, int32_t, float, float) {}

// --- Part numbers ---

void CDrawDori::SetPictureFrame(int count, int newMoving, int battle) {
  battleMode = static_cast<uint8_t>(battle);
  moving = newMoving;
  if (battle == 0) {
    // On the field, column 0 is the standing cell and the walk cells follow it: count 2 gives
    // frame 3 while moving and frame 0 while standing. Battle sheets have no such standing column,
    // so there the count is the frame itself.
    frame = newMoving != 0 ? count + 1 : 0;
  } else {
    frame = count;
  }
  // Mode and frame must be set before this, since overridden setters may position their sprites
  // from them.
  ApplyParts();
  ApplyPartDepths();
}

// The plain setters go through the direction variant, so a subclass has one place per part to
// override. Storing a number does not change the composed picture; that waits for the next
// rebuild.
void CDrawDori::SetHead(int32_t number) { SetHeadFor(direction, number); }
void CDrawDori::SetHeadFor(int, int32_t number) { head_ = number; }
void CDrawDori::SetBody(int32_t number) { SetBodyFor(direction, number); }
void CDrawDori::SetBodyFor(int, int32_t number) { body_ = number; }
void CDrawDori::SetFoot(int32_t number) { SetFootFor(direction, number); }
void CDrawDori::SetFootFor(int, int32_t number) { foot_ = number; }
void CDrawDori::SetRide(int32_t number) { SetRideFor(direction, number); }
void CDrawDori::SetRideFor(int, int32_t number) { ride_ = number; }
void CDrawDori::SetRightHand(int32_t number) { SetRightHandFor(direction, number); }
void CDrawDori::SetRightHandFor(int, int32_t number) { rightHand_ = number; }
void CDrawDori::SetLeftHand(int32_t number) { SetLeftHandFor(direction, number); }
void CDrawDori::SetLeftHandFor(int, int32_t number) { leftHand_ = number; }

// --- Rebuilds ---

int CDrawDori::ResetComposed() {
  // No cached part equals a real number now, so the comparison with Parts() fails unless all six
  // are -1. The value also tells SwapFieldTexture that there is no old numbered texture to
  // release.
  fieldCache_ = DoriParts::Filled(-1);
  battleCache_ = DoriParts::Filled(-1);
  defaultFieldDone_ = 0;
  defaultBattleDone_ = 0;
  return -1;
}

// The cache ends up mixed after a partial failure: if just the body's bit is set, the body keeps
// its previous cached number while the other five take the current ones. The cache then still
// differs from Parts() in the body, which triggers the retry.
void CDrawDori::TakeCleanParts(DoriParts& cache, uint32_t bits) const {
  const DoriParts current = Parts();
  for (int part = kHead; part <= kRide; ++part) {
    if ((bits & Info(part).bit) == 0) NumberRef(cache, part) = Number(current, part);
  }
}

// The failed parts keep their old cache value, so the next rebuild tries them
// again. Nothing is shown or logged: a missing part is an art gap, not an error.
void CDrawDori::OnFieldMismatch(uint32_t bits) { TakeCleanParts(fieldCache_, bits); }
void CDrawDori::OnBattleMismatch(uint32_t bits) { TakeCleanParts(battleCache_, bits); }

namespace {

// One render-target pass; the texture manager clears the target first.
class TargetPass {
 public:
  TargetPass(int player, bool field) : graphics_(CWin32Graphics::Instance()) {
    // Without a graphics object the pass does nothing, and the composition inside it still runs
    // and returns its bits.
    if (graphics_ != nullptr) graphics_->BeginRenderTarget(player, field);
  }
  ~TargetPass() {
    // Ending the pass in the destructor unbinds the target on each way out of the composing
    // function, after its result has been computed.
    if (graphics_ != nullptr) graphics_->EndRenderTarget();
  }
  // A copy would end the same pass a second time.
  TargetPass(const TargetPass&) = delete;
  TargetPass& operator=(const TargetPass&) = delete;

 private:
  CWin32Graphics* graphics_;
};

}  // namespace

uint32_t CDrawDori::ComposeFieldPicture(int player, const DoriParts& parts) {
  // The pass must be a named local: it has to stay open until the composition in the return
  // statement has finished.
  TargetPass pass(player, true);
  return IsClassicLook() ? ComposeFieldClassic(parts) : ComposeField(parts);
}

uint32_t CDrawDori::ComposeBattlePicture(int player, const DoriParts& parts) {
  TargetPass pass(player, false);
  return IsClassicLook() ? ComposeBattleClassic(parts) : ComposeBattle(parts);
}

void CDrawDori::RebuildField(int playerIndex, bool force) {
  // An unforced call costs one comparison when the six numbers match the cache, so it can be made
  // often.
  if (!force && FieldCacheCurrent()) return;
  // A target beyond the four would leave the screen bound and clear it.
  if (!ValidDrawPlayer(playerIndex)) return;
  fieldPlayer_ = playerIndex;
  // This compares fieldCache_ with the current numbers to know which textures to take and release,
  // so it must run before the cache is overwritten below. A forced rebuild with unchanged parts
  // swaps nothing and just composes again.
  SwapFieldTextures();
  const uint32_t bits = ComposeFieldPicture(playerIndex, Parts());
  if (bits != 0) {
    OnFieldMismatch(bits);
  } else {
    fieldCache_ = Parts();
  }
  // Cleared on failure as well as success, so the next ComposeDefaultField call composes the
  // default look anew.
  defaultFieldDone_ = 0;
}

void CDrawDori::RebuildBattle(int playerIndex, bool force) {
  if (!force && BattleCacheCurrent()) return;
  if (!ValidDrawPlayer(playerIndex)) return;
  // LoadBattleTextures takes its player from this member, so it has to be set first.
  battlePlayer_ = playerIndex;
  uint32_t bits = LoadBattleTextures();
  // If a texture could not be loaded, the render target is not opened and so not cleared.
  if (bits == 0) bits = ComposeBattlePicture(playerIndex, Parts());
  if (bits != 0) {
    OnBattleMismatch(bits);
  } else {
    battleCache_ = Parts();
  }
  defaultBattleDone_ = 0;
}

void CDrawDori::ComposeDefaultField(int playerIndex) {
  if (defaultFieldDone_ != 0 || !ValidDrawPlayer(playerIndex)) return;
  const int saved = fieldPlayer_;
  // The index is borrowed for the composition and put back on success and failure alike; otherwise
  // SetFieldPicture would show the default target instead of the character's own.
  fieldPlayer_ = playerIndex;
  // A value-initialised DoriParts has 0 for each part, which stands for the base textures.
  const uint32_t bits = ComposeFieldPicture(playerIndex, DoriParts{});
  fieldPlayer_ = saved;
  if (bits != 0) {
    OnFieldMismatch(bits);
  } else {
    defaultFieldDone_ = 1;
  }
}

void CDrawDori::ComposeDefaultBattle(int playerIndex) {
  if (defaultBattleDone_ != 0 || !ValidDrawPlayer(playerIndex)) return;
  const int saved = battlePlayer_;
  battlePlayer_ = playerIndex;
  // Puts the bank's rows for this player back to 0 first, so that the battle composition finds the
  // default look there. It reads battlePlayer_, hence the assignment above.
  uint32_t bits = ReleaseBattleTextures();
  if (bits == 0) bits = ComposeBattlePicture(playerIndex, DoriParts{});
  battlePlayer_ = saved;
  if (bits != 0) {
    OnBattleMismatch(bits);
  } else {
    defaultBattleDone_ = 1;
  }
}

// --- Part textures ---

void CDrawDori::SwapFieldTextures() {
  // Number 0 is drawn from the base textures and never goes through Take, so they must exist
  // before any composition.
  LoadBaseTextures();
  const DoriParts current = Parts();
  for (int part : kFieldParts) {
    SwapFieldTexture(Info(part).fieldSlot, Number(fieldCache_, part), Number(current, part), Info(part).name);
  }
}

void CDrawDori::LoadBaseTextures() {
  BuildIfMissing(kSlotBodyField, "body00");
  BuildIfMissing(kSlotHeadField, "head00");
  BuildIfMissing(kSlotRightField, "rhand00");
  // The looks differ in their base set: the classic one has a foot texture, the new one a
  // left-hand texture.
  if (IsClassicLook()) {
    BuildIfMissing(kSlotFootField, "foot00");
  } else {
    BuildIfMissing(kSlotLeftField, "lhand00");
  }
}

bool CDrawDori::SwapFieldTexture(int slot, int32_t oldNumber, int32_t newNumber, const char* name) {
  // Changing 3 to 5 takes 5 and then releases 3, 0 to 5 just takes, 5 to 0 just releases, and -1
  // to 0 does neither. Equal numbers return at once, which keeps the takes and releases balanced.
  if (oldNumber == newNumber || name == nullptr) return true;
  // The new texture is taken before the old one is let go, so a failed build
  // keeps the old reference and the next rebuild does not release it twice.
  // Part number 0 is the base texture and negative numbers have none.
  if (newNumber > 0 && !Take(FieldEntryNamed(slot, name, newNumber))) return false;
  if (oldNumber > 0) Release(FieldEntryNamed(slot, name, oldNumber));
  return true;
}

uint32_t CDrawDori::LoadBattleTextures() {
  CTextureBank* bank = CTextureBank::Instance();
  const int p = battlePlayer_;
  if (bank == nullptr || !ValidDrawPlayer(p)) return kBattleFailure;
  bank->EnsureDefaults();
  uint32_t bits = 0;
  const DoriParts current = Parts();
  for (int part : kFieldParts) {
    const PartInfo& info = Info(part);
    const int32_t number = Number(current, part);
    // A special part is drawn from slot 100, not from a numbered texture: the
    // bank's row goes back to the default look and the special one is built.
    const bool special = number >= 100;
    // Number 104, for example, sets the bank's row to 0 and then builds its named texture in
    // kSlotSpecial. The special texture is not attempted if the bank swap fails.
    const bool ok = bank->Swap(p, special ? 0 : number, info.bankRow, info.battleSlot) &&
                    (!special || BuildIfMissing(kSlotSpecial, BattleEntry(part, number).name));
    // A failed part does not stop the loop; the remaining parts are still loaded and the caller
    // gets all failures together.
    if (!ok) bits |= info.bit;
  }
  bank->SetNumber(CTextureBank::kRide, p, current.ride);
  return bits;
}

uint32_t CDrawDori::ReleaseBattleTextures() {
  CTextureBank* bank = CTextureBank::Instance();
  const int p = battlePlayer_;
  if (bank == nullptr || !ValidDrawPlayer(p)) return kBattleFailure;
  for (int part : kFieldParts) {
    const PartInfo& info = Info(part);
    // The numbers come from the bank rather than battleCache_, because the player being reset need
    // not be the one this drawer last composed for.
    const int32_t number = bank->Number(info.bankRow, p);
    if (number == 0) continue;
    // A negative number has no texture to release, but its row is still put back to 0.
    if (number > 0) Release(NumberEntry(info.battleSlot, number));
    bank->SetNumber(info.bankRow, p, 0);
  }
  bank->SetNumber(CTextureBank::kRide, p, 0);
  return 0;
}

// --- Placing the pictures ---

float CDrawDori::PictureDepth(float atY) {
  // On the hero field a character lower on the screen is drawn in front: y 608 gives 10 + 640 / 64
  // / 100 = 10.1. The growth is small, so field positions stay close to depth 10. Elsewhere the
  // depth is a flat 10.
  return HeroFieldRunning() ? 10.0f + (atY + 32.0f) / 64.0f / 100.0f : 10.0f;
}

void CDrawDori::SetFieldPicture(DrawPacket* packet, float atX, float atY, float atScale, int atDirection,
                                int atFrame) {
  if (packet == nullptr) return;
  // -1 stands for the drawer's own direction or frame; the previews can ask for others.
  if (atDirection == -1) atDirection = direction;
  if (atFrame == -1) atFrame = frame;
  // Half the scaled width of the 128-pixel cell. At scale 2 it is 128, so x becomes atX - 96 and
  // the 256-pixel picture is centred on atX + 32, the middle of a 64-pixel tile.
  const float half = atScale * 64.0f;
  packet->textureId = FieldTargetId(fieldPlayer_);
  float top = 0.0f;
  if (IsClassicLook()) {
    packet->SetSrc({float(atFrame * 128), float(atDirection * 160), 128.0f, 160.0f});
    top = atY - half - 16.0f + (ride_ == 2 ? 32.0f : 0.0f);
  } else {
    // A negative source width reads leftwards, so U is the cell's right edge. Frame 1 gives column
    // 3, U 384, and covers 256 to 384; frame 2 gives U 256 and covers 128 to 256. The row at V 160
    // is that of direction 1.
    if (atDirection == 3) {
      // The right-facing row mirrored; frames 1 and 2 trade places.
      packet->SetSrc({MirroredColumn(atFrame) * 128.0f, 160.0f, -128.0f, 160.0f});
    } else {
      packet->SetSrc({float(atFrame * 128), float(atDirection * 160), 128.0f, 160.0f});
    }
    top = atY - half - 32.0f;
  }
  packet->SetDest({0.0f, 0.0f, 128.0f, 160.0f});
  packet->x = atX + 32.0f - half;
  packet->y = top;
  packet->depth = PictureDepth(atY);
  // Must follow the assignment of y, which it lifts. The depth comes from the unlifted atY, so
  // standing on a slope does not change the drawing order.
  AdjustGroundHeight(packet, atX, atY);
}

bool CDrawDori::BattleCellMirrored(int atDirection) { return !IsClassicLook() && MirroredDirection(atDirection); }

// The scale is ignored: the callers write it to the packet themselves. Unlike the field picture,
// the position is used as given, without centring.
void CDrawDori::SetBattlePicture(DrawPacket* packet, float atX, float atY, float, int atDirection, int atFrame) {
  if (packet == nullptr) return;
  if (atDirection == -1) atDirection = direction;
  if (atFrame == -1) atFrame = frame;
  packet->textureId = BattleTargetId(battlePlayer_);
  if (IsClassicLook()) {
    packet->SetSrc({float(atFrame) * kBattleCellWidth, float((atDirection / 2) * 320), kBattleCellWidth, 320.0f});
  } else {
    // Frame 4 facing down gives U (4 % 3 + 1) * 256 = 512 with width -256 and V 320, so it shows
    // the middle cell of the second row mirrored.
    packet->SetSrc(NewLookBattleCell(atFrame, atDirection, kBattleCellWidth, 320.0f));
  }
  packet->SetDest({0.0f, 0.0f, kBattleCellWidth, 320.0f});
  packet->x = atX;
  packet->y = atY;
  packet->depth = PictureDepth(atY);
}

void CDrawDori::AdjustGroundHeight(DrawPacket* packet, float atX, float atY) {
  if (packet == nullptr || !HeroFieldRunning()) return;
  const CMapChip* map = HeroCurrentMap();
  // Besides a missing map this keeps the divisions below from dividing by zero.
  if (map == nullptr || map->TileWidth() <= 0 || map->TileHeight() <= 0) return;
  // Positions come from callers and movement; Whole keeps any of them a number in int range.
  const int column = Whole(atX + 32.0f);
  uint8_t valid = 0;
  const int tile = map->GetChip(column / map->TileWidth(), Whole(atY) / map->TileHeight(), 4, &valid);
  if (valid == 0) return;
  const int within = column % 64;  // keeps the sign of the column
  int drop = 0;
  if (tile == kSlopeDown) {
    // The lift, 32 - drop, grows across the tile: 0 at its left edge (drop 32) and 24 in the
    // middle (drop 8).
    drop = (64 - within) * (64 - within) / 128;
  } else if (tile == kSlopeUp) {
    // The opposite curve: the lift is 32 at the left edge, 24 in the middle and 1 at pixel 63
    // (drop 31).
    drop = within * within / 128;
  } else {
    return;
  }
  packet->y -= float(32 - drop);
}

// The packet must not be null: the two placing functions tolerate it, but the scale is written
// without a test. The scale is set last because neither placing function stores it.
void CDrawDori::SetCurrentPicture(DrawPacket* packet, float atX, float atY, float atScale) {
  if (battleMode != 0) {
    SetBattlePicture(packet, atX, atY, atScale, direction, frame);
  } else {
    SetFieldPicture(packet, atX, atY, atScale, direction, frame);
  }
  packet->scaleX = atScale;
  packet->scaleY = atScale;
}

void CDrawDori::PlacePicture(float atX, float atY, float atScale, uint32_t colour) {
  if (picture_ == nullptr) return;
  DrawPacket& packet = picture_->packet;
  // This fills the picture's own packet, whose size, scale, source cell and depth
  // DrawPictureShadow reads later. The shadow therefore follows the last placement made here.
  SetCurrentPicture(&packet, atX, atY, atScale);
  // Flag bits 0x2 and 0x8 set, 0x4 clear: an outlined world sprite.
  packet.kind = DrawPacket::kWorldOutlined;
  packet.SetColour(colour);
  picture_->Draw();
}

void CDrawDori::PlacePictureAtOwn() { PlacePicture(x, y, scale, 0xFFFFFFFFu); }

void CDrawDori::PlacePreview(CDrawTex* drawable, float atX, float atY, float atScale, int atDirection, int atFrame,
                             bool battle) {
  if (drawable == nullptr) return;
  // The previews show player index 1, where SetEquipAll composes the defaults.
  constexpr int kPreviewPlayer = 1;
  DrawPacket& packet = drawable->packet;
  if (battle) {
    SetBattlePicture(&packet, atX, atY, atScale, atDirection, atFrame);
    if (IsClassicLook()) packet.y -= 16.0f;
    // The placing functions chose the target of the drawer's own player, so the texture id and
    // depth have to be replaced after them.
    packet.textureId = BattleTargetId(kPreviewPlayer);
    packet.depth = 100.0f;
    // Halves the 256 by 320 battle cell to 128 by 160, the size of a field cell. SetBattlePicture
    // writes the full size on each call, so repeated previews do not keep shrinking.
    packet.width *= 0.5f;
    packet.height *= 0.5f;
  } else {
    SetFieldPicture(&packet, atX, atY, atScale, atDirection, atFrame);
    packet.textureId = FieldTargetId(kPreviewPlayer);
    packet.depth = 8.0f;
  }
  packet.scaleX = atScale;
  packet.scaleY = atScale;
  drawable->Draw();
}

void CDrawDori::DrawCopy(int, int kind, float atX, float atY, float extraDepth, float atScale, uint32_t colour) {
  CDrawMgr* manager = DrawManager();
  if (picture_ == nullptr || manager == nullptr) return;
  // Works on a copy, so the drawer's own packet, and with it the next shadow, is unaffected.
  DrawPacket copy;
  DrawPacket::Copy(&copy, &picture_->packet);
  copy.layer = 4;
  SetCurrentPicture(&copy, atX, atY, atScale);
  copy.SetColour(colour);
  // Added after SetCurrentPicture, which overwrites the depth. The kind below keeps just its low
  // three bits.
  copy.depth += extraDepth;
  copy.kind = static_cast<uint8_t>(kind & 7);
  manager->EntryPacket(&copy);
}

void CDrawDori::DrawPictureShadow(float atX, float atY, uint32_t colour) {
  if (picture_ == nullptr) return;
  const float height = OwnHeroHeight();
  if (IsClassicLook()) {
    // In the classic look opaque white means no shadow, so DrawOwnPictureShadow, which passes that
    // colour, draws nothing there. The new look ignores the colour argument.
    if (colour == 0xFFFFFFFFu || battleMode != 0) return;
    // The shadow shrinks as the hero rises: height 128 gives 0.75.
    float shadowScale = 1.0f - height / 512.0f;
    float base = atY + 32.0f;
    if (ride_ == 1 || ride_ == 3) shadowScale *= 1.5f;
    if (ride_ == 1) base = atY + 28.0f;
    // For ride 2 the shadow has scale zero, so it has no visible size although the effect is still
    // started.
    if (ride_ == 2) shadowScale = 0.0f, base = atY + 28.0f;
    SpawnClassicShadow(atX, base - height, shadowScale, colour, true);
    return;
  }
  const DrawPacket& packet = picture_->packet;
  float shadowX = atX;
  float shadowY = 0.0f;
  if (battleMode != 0) {
    // Fractions of the battle cell: with 256 by 320 the shadow moves up 64 and left 140.8 from the
    // given position.
    shadowY = atY - 0.2f * packet.height;
    shadowX = atX - 0.55f * packet.width;
  } else {
    shadowY = atY + 0.575f * packet.height - height;
    // Same horizontal place as in SetFieldPicture: at scale 2, atX + 32 - 128 = atX - 96.
    // Vertically, a 160-pixel cell at that scale and height 0 gives atY + 92 - 160 = atY - 68.
    shadowX += 32.0f - 64.0f * packet.scaleX;
    shadowY -= 64.0f * packet.scaleY + 32.0f;
  }
  SubmitFlatShadow(shadowX, shadowY);
}

void CDrawDori::SubmitFlatShadow(float shadowX, float shadowY) {
  if (picture_ == nullptr) return;
  DrawPacket& packet = picture_->packet;
  DrawPacket saved;
  // The packet is shared with the picture, so it is saved and restored around the draw; otherwise
  // the shadow colour would remain on it.
  DrawPacket::Copy(&saved, &packet);
  packet.SetColour(colour::kGroundShadow);
  // Redraws the same source cell at 0.375 of its height, 60 pixels for a 160-pixel cell, and half
  // a depth step behind the picture.
  picture_->DrawEx({packet.srcU, packet.srcV, packet.srcW, packet.srcH},
                   {packet.offsetX, packet.offsetY, packet.width, packet.height * 0.375f}, shadowX, shadowY,
                   packet.depth - 0.5f, packet.scaleX, packet.scaleY, packet.rotation);
  DrawPacket::Copy(&packet, &saved);
}

void CDrawDori::SpawnClassicShadow(float atX, float atY, float shadowScale, uint32_t colour, bool stepAgain) {
  if (picture_ == nullptr) return;
  const int slot = EffectEntry(1, 3, atX, atY, picture_->packet.depth - 0.5f, kShadowEffect, 0, shadowScale, 0.0f);
  // A negative slot means no effect was started, so the shadow is skipped for this call.
  if (slot < 0) return;
  EffectSlot& effect = EffectSlotAt(slot);
  // The colour is packed as 0xAARRGGBB and its alpha is not passed on: 0x80102030 gives red 16,
  // green 32 and blue 48.
  effect.red = int((colour >> 16) & 0xFF);
  effect.green = int((colour >> 8) & 0xFF);
  effect.blue = int(colour & 0xFF);
  EffectUpdate(slot);
  EffectDraw(slot);
  if (stepAgain) EffectUpdate(slot);
}

// The shadow of the picture PlacePictureAtOwn draws: the same own position,
// which DrawPictureShadow turns into the cell's place as SetFieldPicture does.
void CDrawDori::DrawOwnPictureShadow() { DrawPictureShadow(x, y, 0xFFFFFFFFu); }
