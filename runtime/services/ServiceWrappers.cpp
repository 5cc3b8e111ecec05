// The service wrappers over the game state's managers.
#include "runtime/services/ServiceWrappers.h"

#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/Colours.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/system/CNameEntry.h"
#include "runtime/ui/system/SystemLayers.h"

namespace {

// Lets scenes play sounds, fill and draw text slots and queue sprites without holding the managers
// behind them. Text calls pass through one slot check and then reach the font device; a slot is
// filled first and drawn afterwards by its number. Most drawing calls build a DrawPacket on the
// stack and hand it to the draw manager, while beams with a texture go straight to the graphics
// object. A missing font device, draw manager or graphics object turns the call into a no-op with
// a 0, false, null or -1 result.
constexpr int kLastTextSlot = CFontDevice::kSlots - 1;
// The depth the text variants without a z argument share, so they all land on the same plane.
constexpr float kScreenDepth = 10000.0f;
constexpr int kQuickFadeFrames = 15;
constexpr int kAutosaveScene = 98;

// The text device for a slot number callers may get wrong; null refuses the call.
CFontDevice* TextDeviceFor(int slot) {
  // Both ends are checked because callers pass a signed number; a refused slot looks the same to
  // them as a missing device.
  if (slot < 0 || slot > kLastTextSlot) return nullptr;
  return Global::State().fontDevice;
}

CDrawMgr* DrawManager() { return Global::State().drawMgr; }

// An untextured packet with one colour on all four corners.
bool EntryPlain(int kind, int layer, float x, float y, float depth, float offsetX, float offsetY, float width,
                float height, float srcW, uint32_t colour) {
  DrawPacket packet{};
  // The source width is a parameter of its own because a beam packet carries its thickness there;
  // other callers pass 0. One colour fills all four corners.
  DrawPacket::Setup(&packet, kind, layer, DrawPacket::kNoTexture, x, y, depth, offsetX, offsetY, width, height, 0.0f,
                    0.0f, srcW, 0.0f, 1.0f, 1.0f, 0.0f, colour, colour, colour, colour);
  return EntryPacket(&packet);
}

}  // namespace

// --- Sound ---

int PlaySE(int number) { return Global::State().PlaySE(number); }
int PlaySEByName(const char* name) { return Global::State().PlaySEByName(name); }
int PlayDecideSE() { return Global::State().PlaySE(0); }
const tagCscvBGMList* FindBGM(const char* name) { return Global::State().FindBGM(name); }
const tagCscvBGMList* PlayBGM(const char* name) { return Global::State().PlayBgm(name); }
void StopBGM() { Global::State().StopBgm(); }
const tagCscvBGMList* PlayJingle(const char* name) { return Global::State().PlayJingle(name); }
void EndJingle() { Global::State().EndJingle(); }
void StopSE20() { Global::State().StopSE20(); }

// --- Text slots ---

int SetTextSlot(uint32_t alignment, const char* text, int slot, int page, float revealStep, int revealStart) {
  CFontDevice* device = TextDeviceFor(slot);
  if (device == nullptr) return 0;
  // Line spacing follows the device's current mode when the text is set: 2 in small mode, 4
  // otherwise. SetTextSlotMode is the way to choose another spacing.
  const int lineSpacing = device->SmallMode() ? 2 : 4;
  return device->SetText(page, slot, text, alignment, lineSpacing, revealStep, static_cast<float>(revealStart));
}

// Takes the caller's spacing and a fractional reveal start, but fixes the page and the alignment
// at 0.
int SetTextSlotMode(int slot, const char* text, int lineSpacing, float revealStep, float revealStart) {
  CFontDevice* device = TextDeviceFor(slot);
  if (device == nullptr) return 0;
  return device->SetText(0, slot, text, 0, lineSpacing, revealStep, revealStart);
}

// The same as SetTextSlot on page 0, with text and alignment in swapped order.
int SetTextSlotF(const char* text, uint32_t alignment, int slot, float revealStep, int revealStart) {
  return SetTextSlot(alignment, text, slot, 0, revealStep, revealStart);
}

int SetGlyphTextSlot(int slot, const char* text, uint32_t alignment) {
  CFontDevice* device = TextDeviceFor(slot);
  return device != nullptr ? device->SetNumberText(slot, text, alignment) : 0;
}

void DrawTextSlotRec(const TextSlotDraw& record) {
  if (CFontDevice* device = TextDeviceFor(record.slot)) {
    device->DrawTextFade(record.slot, record.x, record.y, record.z, record.scale, record.colour);
  }
}

void DrawTextSlot(int slot, float x, float y, float z, float scale, uint32_t colour) {
  if (CFontDevice* device = TextDeviceFor(slot)) device->DrawText(slot, x, y, z, scale, colour);
}

// Whole-number coordinates are converted to float and sent to DrawTextSlot, which does the slot
// check.
void DrawTextSlotInt(int slot, int x, int y, int z, float scale, uint32_t colour) {
  DrawTextSlot(slot, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), scale, colour);
}

void DrawTextSlotInt2D(int slot, int x, int y, float scale, uint32_t colour) {
  DrawTextSlot(slot, static_cast<float>(x), static_cast<float>(y), kScreenDepth, scale, colour);
}

void DrawTextSlot2D(int slot, float x, float y, float scale, uint32_t colour) {
  DrawTextSlot(slot, x, y, kScreenDepth, scale, colour);
}

void DrawTextSlotAt(int slot, float x, float y) { DrawTextSlot(slot, x, y, kScreenDepth, 1.0f, colour::kWhite); }

int GetTextSlotWidth(int slot) {
  CFontDevice* device = TextDeviceFor(slot);
  return device != nullptr ? device->TextWidth(slot) : 0;
}

int GetTextSlotHeight(int slot) {
  CFontDevice* device = TextDeviceFor(slot);
  return device != nullptr ? device->TextHeight(slot) : 0;
}

void SetTextDeviceFlag(uint8_t value) {
  // Concerns the whole device and not one slot, so it tests the device directly instead of going
  // through TextDeviceFor.
  if (CFontDevice* device = Global::State().fontDevice) device->SetWideTextDrawing(value);
}

void RebuildGlyphFont() {
  if (CFontDevice* device = Global::State().fontDevice) device->Reset();
}

// --- Drawing ---

bool EntryPacket(DrawPacket* packet) {
  CDrawMgr* manager = DrawManager();
  // False means either that there is no draw manager or that the manager refused the packet.
  return manager != nullptr && manager->EntryPacket(packet);
}

bool DrawQuad(const TexRect& dest, const TexRect& src, uint32_t colour, int layer, int32_t texture, const Vec3& position,
              int kind) {
  // The position is the anchor and dest holds the offset and size relative to it. With position
  // (100, 50) and dest (-16, -32, 32, 64), the packet gets anchor (100, 50), offset (-16, -32) and
  // size 32 x 64.
  return DrawSprite(layer, texture, position.x, position.y, position.z, dest.x, dest.y, dest.width, dest.height, src.x,
                    src.y, src.width, src.height, colour, kind);
}

bool DrawSprite(int layer, int32_t texture, float x, float y, float depth, float offsetX, float offsetY, float width,
                float height, float srcU, float srcV, float srcW, float srcH, uint32_t colour, int kind) {
  DrawPacket packet{};
  DrawPacket::Setup(&packet, kind, layer, texture, x, y, depth, offsetX, offsetY, width, height, srcU, srcV, srcW, srcH,
                    1.0f, 1.0f, 0.0f, colour, colour, colour, colour);
  return EntryPacket(&packet);
}

// Queues one straight beam on layer 3; x2 and y2 are its end point, not a size, and width is its
// thickness.
bool DrawRectFrame(uint32_t colour, float x1, float y1, float x2, float y2, float depth, float width) {
  // A beam keeps its start in the offset, its end in the size and its width in the source width.
  return EntryPlain(DrawPacket::kBeam, 3, 0.0f, 0.0f, depth, x1, y1, x2, y2, width, colour);
}

bool DrawBoxRect(const TexRect& rect, uint32_t colour, float depth) {
  // The rectangle's corner becomes the packet's position and the offset stays 0; the layer is
  // fixed at 4.
  return EntryPlain(DrawPacket::kDrawTexSprite, 4, rect.x, rect.y, depth, 0.0f, 0.0f, rect.width, rect.height, 0.0f,
                    colour);
}

bool DrawRectGradient(int layer, float x, float y, float width, float height, float depth, uint32_t colourTL,
                      uint32_t colourTR, uint32_t colourBL, uint32_t colourBR) {
  DrawPacket packet{};
  // The corner colours go in as top left, top right, bottom left, bottom right; another order
  // would turn the gradient.
  DrawPacket::Setup(&packet, DrawPacket::kScreenSpriteCopy, layer, DrawPacket::kNoTexture, x, y, depth, 0.0f, 0.0f,
                    width, height, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colourTL, colourTR, colourBL, colourBR);
  return EntryPacket(&packet);
}

bool DrawRect(int layer, float x, float y, float width, float height, float depth, int kind, uint32_t colour) {
  return EntryPlain(kind, layer, x, y, depth, 0.0f, 0.0f, width, height, 0.0f, colour);
}

int DrawBeam(int32_t texture, float x1, float y1, float x2, float y2, float width) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  // Returns what the graphics object gives back for the beam, or -1 without one, so callers should
  // test for -1 before using the number.
  return graphics != nullptr ? graphics->AddBeam(texture, x1, y1, x2, y2, width) : -1;
}

void ReleaseDrawTex(uint32_t owner) {
  if (CDrawMgr* manager = DrawManager()) manager->ReleaseDrawTex(owner);
}

bool DrawTexAlive(const CDrawTex* drawable) {
  // Teardown may run after the game state went: never make one here.
  Global* global = Global::Existing();
  // Existing may return null, so it is tested before the manager is read.
  return global != nullptr && global->drawMgr != nullptr && global->drawMgr->Holds(drawable);
}

void DeleteDrawTex(CDrawTex*& drawable) {
  // The held check comes before the delete because the drawable may already have been released
  // through its owner, leaving this pointer stale. Deleting it then would free it twice. The
  // pointer is cleared in either case, so a repeated call has nothing left to delete.
  if (DrawTexAlive(drawable)) delete drawable;
  drawable = nullptr;
}

CDrawTex* CreateDrawTex(int group, uint32_t owner) {
  CDrawMgr* manager = DrawManager();
  return manager != nullptr ? manager->CreateDrawTex(group, owner) : nullptr;
}

CDrawTex* CreateDrawTexEx(int group, uint32_t owner, int32_t texture) {
  CDrawMgr* manager = DrawManager();
  return manager != nullptr ? manager->CreateDrawTexEx(group, owner, texture) : nullptr;
}

CDrawTex* CreateDrawTexFrom(int group, uint32_t owner, const DrawPacket* packet) {
  CDrawMgr* manager = DrawManager();
  return manager != nullptr ? manager->CreateDrawTexFrom(group, owner, packet) : nullptr;
}

CDrawTex* CreateDrawTexV(uint32_t owner, int32_t texture, float x, float y, float width, float height, float srcU,
                         float srcV, float srcW, float srcH) {
  DrawPacket packet{};
  // The position is zero and x and y go into the offset, unlike DrawBoxRect, which puts them in
  // the position. Layer and group are both 4, and the corners are white so the texture keeps its
  // own colours.
  DrawPacket::Setup(&packet, DrawPacket::kDrawTexSprite, 4, texture, 0.0f, 0.0f, 0.0f, x, y, width, height, srcU, srcV,
                    srcW, srcH, 1.0f, 1.0f, 0.0f, colour::kWhite, colour::kWhite, colour::kWhite, colour::kWhite);
  return CreateDrawTexFrom(4, owner, &packet);
}

// --- Other ---

void ReleaseTexList(int n) { Global::State().ReleaseTexList(n); }
bool LoadTexList(int n) { return Global::State().LoadTexList(n); }

void StartQuickFadeOut(int* state) {
  CSeqManagerMeta* layers = Global::State().seqManager;
  // The early returns leave *state untouched, so a caller can tell from it that no fade was
  // started.
  if (layers == nullptr) return;
  // The autosave scene keeps its own screen until it is done.
  if (layers->Layer(system_layer::kDialog).currentSceneId == kAutosaveScene) return;
  // Fifteen frames are a quarter of a second at 60 frames per second.
  CPostSeq::SetFade(colour::kBlack, CPostSeq::kFadeOut, CPostSeq::Of(*layers), kQuickFadeFrames);
  // Set only after the fade was requested; a caller that keeps no state passes null.
  if (state != nullptr) *state = 2;
}

void DrawNameEntry(CNameEntry* keyboard) {
  if (keyboard != nullptr) keyboard->Draw();
}
