// The ride object: its sheet cells, the lift and view zoom of a flying mount, the landing press, boarding and the standing picture.
#include "world/chars/CRideObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/Colours.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/util/cMovableNode.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"
#include "world/draw/CTextureBank.h"
#include "world/map/CMapChip.h"

namespace {

// Animates a mount, raises and lands a flying one, and decides when a hero may board it.
// InitFromItem loads a ride from its item row, and the riding code reads what it stored. Mount
// then sets the height and zoom targets that UpdateLift scales by lift on later updates. Both
// update methods call UpdateLift first and stop for that frame when it answers false. IsNear and
// DrawStanding share the prompt fields: one asks for the prompt, the other draws it and clears the
// request.
constexpr float kLiftStep = 1.0f / CRideObject::kLiftFrames;
// Fifteen float steps of 1/15 miss 1.0 by a rounding error; closer than this counts as there.
constexpr float kLiftSnap = 1.0e-4f;
constexpr float kTile = 64.0f;
constexpr int kPromptTextSlot = 1;
constexpr float kPromptWindowDepth = 202.0f;
constexpr float kPromptTextDepth = 203.0f;
constexpr float kStandingDepth = 10.009f;
// The quest state in which no ride may be boarded.
constexpr int32_t kQuestStateNoBoarding = 21;

// A missing rider node counts as standing still, so a landing can still finish without one.
bool RiderMoving(const cMovableNode* riderNode) { return riderNode != nullptr && riderNode->IsMoving(); }

// Gives the texture manager's view zoom a new value about the centre the scene set.
void SetViewZoom(float zoom) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  float centreX = 0.0f, centreY = 0.0f, old = 1.0f;
  // SetZoom takes the centre together with the zoom, so the centre is read first and handed back
  // unchanged; the old zoom is dropped.
  graphics->GetZoom(centreX, centreY, old);
  graphics->SetZoom(centreX, centreY, zoom);
}

bool InBattleOrDungeon() {
  for (int layer : {2, 3}) {
    if (DoriLayerRuns(layer, kDoriDungeonSceneId) || DoriLayerRuns(layer, kDoriBattleSceneId)) return true;
  }
  return false;
}

}  // namespace

// The root is looked up once here and kept for IsNear, which skips its quest checks when it is
// null. UpdateLift does its own lookup each time.
CRideObject::CRideObject() { root = DoriQuestRoot::Find(); }

CRideObject::~CRideObject() { delete sprite; }

// Creates the sprite only once; a further call just turns the ride back to direction 2. With no
// draw manager the sprite stays null, SetSheetCell does nothing, and a later call tries again.
void CRideObject::Prepare(int group, uint32_t ownerId, int32_t extra) {
  if (sprite == nullptr) {
    Global* global = Global::Existing();
    if (global != nullptr && global->drawMgr != nullptr) {
      sprite = global->drawMgr->CreateDrawTexEx(group, ownerId, extra);
    }
    // The ride draws as an outlined world sprite.
    if (sprite != nullptr) sprite->packet.kind = DrawPacket::kWorldOutlined;
  }
  direction = 2;
}

const char* CRideObject::GetName() { return rideName; }

// Picks the texture slot and source cell from the ride number, the direction and the walk frame.
// Ride 7 at frame 1 facing 2 uses slot 57 + 7 / 4 = 58, u = 2 * 128 + 384 = 640 and v = 2 * 128 +
// 512 = 768. A walkFrame of -1 gives column 0.
void CRideObject::SetSheetCell(float walkFrame) {
  if (sprite == nullptr) return;
  const int n = spriteNumber;
  DrawPacket& packet = sprite->packet;
  packet.textureId = kFirstSheetSlot + n / kRidesPerSheet;
  packet.scaleX = 1.0f;
  packet.scaleY = 1.0f;
  packet.SetDest({-32.0f, -32.0f, kCell, kCell});
  // Column 0 of a ride's block is its standing picture; walk frames follow it.
  const float column = static_cast<float>(static_cast<int>(walkFrame)) + 1.0f;
  const float u = column * kCell + static_cast<float>(n & 1) * kColumnWidth;
  const float v = static_cast<float>(direction) * kCell + static_cast<float>((n / 2) & 1) * kBlockHeight;
  packet.SetSrc({u, v, kCell, kCell});
}

void CRideObject::SetRideFrame() { SetSheetCell(frame); }

// Moves lift one step and derives the rider's height and the view zoom from it. Three steps after
// mounting, lift is 0.2, so riderOffset is -20, zoomAmount is 0.112 and the view zoom is 0.888. A
// ground mount returns true at once and leaves the zoom alone.
bool CRideObject::UpdateLift(cMovableNode* riderNode) {
  if (flyingLift == 0) return true;

  lift = mounted != 0 ? lift + kLiftStep : lift - kLiftStep;
  // These two lines are both the clamp and the snap. The tests below compare lift with exactly 0
  // and 1, which the summed steps alone might never hit.
  if (lift > 1.0f - kLiftSnap) lift = 1.0f;
  if (lift < kLiftSnap) lift = 0.0f;
  riderOffset = liftHeight * lift;
  zoomAmount = zoomFactor * lift;
  SetViewZoom(1.0f - zoomAmount);

  if (mounted == 0) {
    if (!RiderMoving(riderNode) && lift == 0.0f) {
      // Landed: the rider steps off for good, leaving the ride where it stands.
      DoriQuestRoot* quest = DoriQuestRoot::Find();
      CCharDori* hero = quest != nullptr ? quest->State().ownHero : nullptr;
      if (hero != nullptr) hero->GetOff(true);
      return false;
    }
    return true;
  }

  // The height test comes before the button is asked, so a press made during the climb is not
  // consumed here.
  if (lift < 1.0f) return true;
  // GetButton answers and consumes the press: 20 frames before it repeats, then every 5.
  if (CWin32Input::Instance().GetButton(kDecideButton, true, true) != kKeyPressed) return true;
  DoriQuestRoot* quest = DoriQuestRoot::Find();
  CMapChip* map = quest != nullptr ? quest->CurrentMap() : nullptr;
  CCharDori* hero = quest != nullptr ? quest->State().ownHero : nullptr;
  if (map == nullptr || hero == nullptr) return true;
  // The rider's position picks the tile to land on; the mount's own node stands in when there is
  // no rider node.
  const cMovableNode* at = riderNode != nullptr ? riderNode : node;
  if (at == nullptr) return true;
  const int tile = map->GetChipAtPixel(CMapChip::kCollision, at->x, at->y);
  // Tile kinds run to 255; the mask names only the first 32.
  if (tile >= 0 && tile < 32 && ((hero->passMask >> tile) & 1u) != 0) {
    // Only the request is raised here. mounted stays 1, so the mount keeps its height until
    // mounted is cleared.
    landingRequested = 1;
    return false;
  }
  return true;
}

// Advances the walk frame, then the lift, then the sheet cell and node. The walk timer runs before
// UpdateLift, so it counts even on a frame where the lift ends the update.
void CRideObject::UpdateCarrying(cMovableNode* riderNode, int sceneMode) {
  frameTimer += 1.0f;
  // With a frameLength of 5 the picture changes every 5 updates. In battle the limit is 3.75,
  // which the whole-number timer first passes at 4.
  if (sceneMode != kBattleSceneMode) {
    if (frameTimer >= frameLength) {
      frameTimer = 0.0f;
      frame += 1.0f;
      if (frame >= frameCount) frame = 0.0f;
    }
  } else if (frameTimer >= frameLength * 0.75f) {
    frameTimer = 0.0f;
    frame += 1.0f;
    if (frame >= 4.0f) frame = 0.0f;
  }

  if (!UpdateLift(riderNode)) return;

  // The real frame is saved because the standing picture is chosen by overwriting it; without the
  // restore below, the walk cycle would go on from -1.
  const float walkFrame = frame;
  if (rideKind == 1 && !RiderMoving(riderNode) && !InBattleOrDungeon()) {
    frame = -1.0f;  // the standing column, for this frame only
  }
  SetRideFrame();
  if (node != nullptr) node->Update();
  frame = walkFrame;
}

// Leaves the walk frame and sheet cell untouched; only the lift and the node advance.
void CRideObject::UpdateRiding(cMovableNode* riderNode, int) {
  if (!UpdateLift(riderNode)) return;
  if (node != nullptr) node->Update();
}

// Copies what the ride needs from the row; a null row leaves the old ride in place. spriteNumber
// must be set before SetSheetCell, which picks the cell from it.
void CRideObject::InitFromItem(const DoriItemRow* item) {
  if (item == nullptr) return;
  rideId = item->id;
  spriteNumber = item->look;
  rideKind = spriteNumber % kRidesPerSheet;
  std::memset(rideName, 0, sizeof rideName);
  // At most 31 bytes are copied into the zeroed buffer, so the name stays terminated even when the
  // row's 32 bytes are all used.
  std::memcpy(rideName, item->name, strnlen(item->name, std::min(sizeof item->name, sizeof rideName - 1)));
  riderOffset = rideKind == 1 ? kKindOneRiderOffset : 0.0f;
  SetSheetCell(-1.0f);
  rideValue = item->value;
  flyingNear = flyingLift = item->flying == 1 ? 1 : 0;
  frame = 0.0f;
  frameTimer = 0.0f;
  frameLength = 5.0f;
  // Same order as the first seven status keywords in CharRecords.cpp, from MAXHP to DODGE.
  const int32_t values[] = {item->maxHp, item->atk, item->def, item->weight, item->speed, item->hit, item->dodge};
  std::copy(std::begin(values), std::end(values), attributes);
  if (CTextureBank::Exists()) CTextureBank::Instance()->StepLoad();
}

int32_t CRideObject::GetRideValue() { return rideValue; }

// Starts a flying mount from the ground and sets the targets UpdateLift works towards. A ground
// mount keeps the riderOffset that InitFromItem gave it.
void CRideObject::Mount() {
  SetSheetCell(frame);
  mounted = 1;
  if (flyingLift != 0) {
    lift = 0.0f;
    liftHeight = kFlyingLiftHeight;
    riderOffset = 0.0f;
    zoomFactor = kFlyingZoomFactor;
  }
  frame = 0.0f;
  landingRequested = 0;
  frameTimer = 0.0f;
  frameLength = 5.0f;
}

// Puts the ride down at once, with no descent: a flying mount drops its lift and gives the view
// its normal zoom back in the same call.
void CRideObject::Dismount() {
  SetSheetCell(-1.0f);
  frame = 0.0f;
  frameTimer = 0.0f;
  frameLength = 5.0f;
  if (flyingLift != 0) {
    lift = 0.0f;
    riderOffset = 0.0f;
    zoomAmount = 1.0f;
    SetViewZoom(1.0f);
  }
  landingRequested = 0;
  mounted = 0;
}

// More than a query: once the quest checks pass, it clears skipCounter and boardingByte even if
// the hero turns out to be too far away.
bool CRideObject::IsNear(float x, float y) {
  if (root != nullptr) {
    DoriRootState& state = root->State();
    if (root->EventsBusy() || state.blockBoarding != 0 || state.questState == kQuestStateNoBoarding) return false;
    state.skipCounter = 0;
    state.boardingByte = 0;
  }
  const float rideX = node != nullptr ? node->x : 0.0f;
  const float rideY = node != nullptr ? node->y : 0.0f;
  if (flyingNear == 0) {
    // A ground ride needs the hero on its own 64-pixel tile: x 70 and 120 share tile 1, while 130
    // is tile 2. floor keeps the tiles on either side of 0 apart, where truncation would merge
    // them.
    return std::floor(x / kTile) == std::floor(rideX / kTile) && std::floor(y / kTile) == std::floor(rideY / kTile);
  }
  const float dx = x - rideX;
  const float dy = y - rideY;
  // Squares are compared, so no root is needed. Offsets of 60 and 70 give 8500 and are near;
  // exactly 96 pixels away is refused.
  if (dx * dx + dy * dy >= kBoardingReachSq) return false;
  const int key = CWin32Input::Instance().GetKeyState(kDecideButton);
  if (key == kKeyPressed || key == kKeyHeld) return true;
  promptShown = 1;
  promptX = x;
  promptY = y;
  return false;
}

void CRideObject::DrawStanding(int32_t, uint32_t colour, int32_t) {
  const bool classic = LookFlag();
  const float x = node != nullptr ? node->x : 0.0f;
  const float y = node != nullptr ? node->y : 0.0f;
  if (sprite != nullptr) {
    float offset = -64.0f;
    if (!classic && rideKind == 3) offset = -56.0f;
    if (classic && (rideKind == 2 || rideKind == 3)) offset = -32.0f;
    float depth = kStandingDepth;
    // In the field each 64-pixel row adds 0.01, so rides at different heights on the map get
    // different depths: y = 608 gives 10.109.
    if (DoriLayerRuns(2, kDoriFieldSceneId)) depth += (y + 32.0f) / 64.0f / 100.0f;

    sprite->packet.SetColour(colour);
    char name[16];
    std::snprintf(name, sizeof name, "ride%02d", static_cast<int>(rideKind));
    CWin32Graphics* graphics = CWin32Graphics::Instance();
    int index = 0;
    TexRect src;
    TexRect dest;
    // A picture that is listed but not built yet would show as a plain box: it counts as missing.
    const CatEntry* entry = graphics != nullptr ? graphics->FindCatEntry(kFirstSheetSlot, name, &index) : nullptr;
    if (entry != nullptr && entry->texture != nullptr) {
      // This overwrites the texture id that SetSheetCell stored, so a walking picture needs
      // SetSheetCell again. The standing picture has two rows: directions 0 and 1 use the first, 2
      // and 3 the second.
      sprite->packet.textureId = MakeSubTextureId(kFirstSheetSlot, index);
      src = {0.0f, static_cast<float>(direction / 2) * kCell, kCell, kCell};
      dest = {0.0f, 0.0f, kCell, kCell};
    }
    sprite->DrawEx(src, dest, x - 32.0f, y + offset, depth, 1.0f, 1.0f, 0.0f);
  }
  if (promptShown != 0) {
    DrawPrompt(classic);
    // The request lasts for one draw; IsNear has to raise it again for the prompt to stay.
    promptShown = 0;
  }
}

void CRideObject::DrawPrompt(bool classic) {
  Global* global = Global::Existing();
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (global == nullptr || global->fontDevice == nullptr || graphics == nullptr) return;
  float cameraX = 0.0f, cameraY = 0.0f;
  graphics->GetCameraOffset(cameraX, cameraY);
  CFontDevice& font = *global->fontDevice;
  // The string-list text is shown as it stands, never used as a format.
  font.SetTextPage0(kPromptTextSlot, GetLabelText("GetOn"), 0, 0, 0.0f, 0.0f);
  // The width is measured after the text is set in the slot, and centres the prompt: promptX 500,
  // camera 200 and width 80 give x = 292.
  const float width = static_cast<float>(font.TextWidth(kPromptTextSlot));
  const float x = promptX - cameraX + 32.0f - width / 2.0f;
  const float y = promptY - cameraY + 112.0f;
  if (global->systemUI != nullptr) {
    const int firstPart = CSystemUI::kStyleFirstPart[0];
    if (!classic) {
      global->systemUI->DrawWindow(CSystemUI::kSwitchable, firstPart, x - 4.0f, y, kPromptWindowDepth, width + 8.0f,
                                   32.0f, colour::kWhite);
    } else {
      global->systemUI->DrawWindow(CSystemUI::kSwitchable, firstPart, x, y + 12.0f, kPromptWindowDepth, width, 6.0f,
                                   colour::kWhite);
    }
  }
  font.DrawText(kPromptTextSlot, x, y, kPromptTextDepth, 1.0f, colour::kWhite);
}
