// The free functions over the game state's shared services.
#include "runtime/services/GlobalServices.h"

#include <cmath>

#include "platform/config/CWin32Config.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/CSystemUI.h"

namespace {

// Gives callers plain functions over the shared game state, the settings record and the graphics
// object. Shake, countdown, bounce values and volumes all live in the one Global object, so a
// change made through one function is what the others read next. The look flag picks both the
// player colours and the arrow artwork. The drawing helpers compute a placement first, then queue
// quads or text, and leave out the graphics or window step when its object is absent.
constexpr int kArrowSlot = 61;
constexpr float kArrowWidth = 32.0f;
constexpr float kArrowHeight = 64.0f;
constexpr float kQuarterTurn = 1.5707963f;
constexpr int kLabelSlot = 47;

}  // namespace

// The state's call takes amplitude first, while this function takes duration first; the swap here
// is deliberate, and both are ints, so the compiler would not catch a mix-up.
void StartScreenShake(int duration, int amplitude, int period) {
  Global::State().StartShake(amplitude, duration, period);
}

void StopScreenShake() { Global::State().StopShake(); }

void GetShakeOffset(Vec2* out) {
  if (out == nullptr) return;
  const Global::Shake& shake = Global::State().shake;
  *out = {shake.offsetX, shake.offsetY};
}

// Changes only the stored reload value; a count already running keeps its value until a tick at 0
// picks the reload up.
void SetCountdownReload(int value) { Global::State().countdownReload = value; }
void AddCountdown(int delta) { Global::State().AddCountdown(delta); }
bool TickCountdown() { return Global::State().TickCountdown(); }
int GetCountdown() { return Global::State().countdown; }
void ClearCountdown() { Global::State().countdown = 0; }

float GetBounceWallLimit() { return Global::State().bounceWall[0]; }
float GetBounceWallOffset() { return Global::State().bounceWall[1]; }
float GetBounceWallFactor() { return Global::State().bounceWall[2]; }

int GetBGMVolume() { return Global::State().Progress().bgmVolume; }
int GetSEVolume() { return Global::State().Progress().seVolume; }
bool GetMusicPlayerDraw() { return Global::State().GetMusicPlayerDraw(); }

int GetFrameRate() { return ConfigFrameRate(); }

uint8_t IsTextureReloadPending() { return ConfigTextureReload(); }

bool IsTasteOff() { return !LookFlag(); }

uint32_t GetPlayerColor(int index) {
  // Classic look: plain primaries; the new look: the translucent team colours.
  static constexpr uint32_t kClassic[4] = {0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  static constexpr uint32_t kNew[4] = {0xB2E73737u, 0xB25D379Du, 0xB2027FA3u, 0xB25BAB4Du};
  if (index < 0 || index > 3) return 0xFF000000u;
  // A set look flag means the classic table, the opposite sense to IsTasteOff.
  return LookFlag() ? kClassic[index] : kNew[index];
}

void NormalizeVec2XY(Vec2* out, float* length, float x, float y) {
  const float measured = GetLengthXY(x, y);
  if (length != nullptr) *length = measured;
  SetVec2Normalized(out, x, y, true);
}

// The components are passed by value, so out may be the same vector as v. For (3, 4) the length is
// 5 and out becomes (0.6, 0.8).
void NormalizeVec2(float* length, Vec2* out, const Vec2& v) { NormalizeVec2XY(out, length, v.x, v.y); }

bool SetCameraInMap(const TileMapExtent& map, bool smallView, float x, float y, float originX, float originY) {
  const Vec2 wanted{x - originX, y - originY};
  Vec2 camera;
  ClampCameraInMap(map.Pixels(), &camera, x, y, originX, originY, smallView);
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(camera.x, camera.y);
  // Compares with the unclamped position, so the answer is false only when both axes were moved. A
  // wish of (300, 200) clamped to (300, 180) still answers true. The result does not depend on a
  // graphics object being there.
  return camera.x == wanted.x || camera.y == wanted.y;
}

Vec2* DrawDirectionArrow(const Vec2& from, Vec2* out, uint32_t colour, float x, float y, const Vec2& to) {
  Vec2 unit;
  SetVec2Normalized(&unit, to.x - from.x, to.y - from.y, true);
  // Rounding can leave a unit component just outside -1 to 1, where acos gives NaN, so it is
  // clamped first.
  float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, unit.x)));
  // acos covers only half a circle, so the sign of y picks the other half; y grows downwards on
  // the screen.
  if (unit.y > 0.0f) angle = -angle;
  const float turn = angle - kQuarterTurn;

  // The offset is taken from turn, which is 0 for an upward arrow. Pointing right, the angle is 0,
  // turn is minus a quarter, sin is -1 and cos 0, so the centre lands at (x + 64, y).
  const float left = x - kArrowWidth / 2 - std::sin(turn) * kArrowHeight;
  const float top = y - kArrowHeight / 2 - std::cos(turn) * kArrowHeight;
  const int index = LookFlag() ? AddTexturedQuad(kArrowSlot, left, top, kArrowWidth, kArrowHeight, 0, 416, 32, 64)
                               : AddTexturedQuad(kArrowSlot, left, top, kArrowWidth, kArrowHeight, 320, 0, 64, 64);
  // The placement already moves the arrow 64 pixels out along its direction,
  // so it turns about its own centre; turning it about (x, y) as well would
  // swing every arrow but the upward one off its direction.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    graphics->SetQuadColor(index, colour);
    graphics->RotateQuad(index, left + kArrowWidth / 2, top + kArrowHeight / 2, turn);
  }

  // The arrow is already queued here, so a null out only skips the reach.
  if (out == nullptr) return out;
  Vec2 reach{0.0f, -kArrowHeight};
  RotateVec2(false, &reach, turn);
  *out = {reach.x * 2.0f, reach.y * 2.0f};
  return out;
}

void DrawLabelPlate(const LabelPlate& label, float z) {
  CSystemUI* ui = Global::State().systemUI;
  if (ui == nullptr) return;
  const Vec3 origin = ui->IsSmall() ? ui->DrawWindowCellsAt(0, 341.0f, 288.0f, z, 13, 1)
                                    : ui->DrawWindowCellsAt(0, 331.0f, 278.0f, z, 18, 2);
  // The text must be in the slot before it is drawn. The draw adds the label's offset to the
  // origin the window call returned, one depth unit beyond the plate.
  SetTextSlot(0, label.text, kLabelSlot, 0, 0.0f, 0);
  DrawTextSlot(kLabelSlot, origin.x + label.x, origin.y + label.y, z + 1.0f, 1.0f, 0xFFFFFFFFu);
}

void ReleaseTextureSlots(bool sceneOnly) {
  if (sceneOnly) {
    ReleaseSceneSlots();
  } else {
    ReleaseAllTextureSlots();
  }
}
