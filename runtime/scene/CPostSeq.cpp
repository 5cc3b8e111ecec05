// The fade layer.
#include "runtime/scene/CPostSeq.h"

#include "platform/graphics/Colours.h"
#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/DebugStep.h"
#include "runtime/scene/FrameDrawHooks.h"

namespace {

// Covers the screen with one colour whose alpha moves a step per drawn frame, and blacks out the
// area around the picture. SetFade stores the start colour, target colour and step; Draw queues
// the current colour and then advances it, so the start colour is seen for a frame. When the
// length is used up the target is taken exactly and the type returns to kFadeNone, which ends
// FadeRunning.
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

uint32_t AlphaOf(uint32_t argb) { return argb >> 24; }

}  // namespace

// Works on the layer passed in and replaces any fade still running there.
void CPostSeq::SetFade(uint32_t colour, int type, CPostSeq* fadeLayer, int frames) {
  if (fadeLayer == nullptr) return;
  CPostSeq& fade = *fadeLayer;
  if (frames <= 0) {
    // A negative count would scale to a zero length; it means "at once" as 0 does.
    fade.fadeType = kFadeNone;
    fade.fadeLength = 0;
    fade.elapsedFrames = 0;
    fade.currentColour = colour;
    return;
  }
  int length = ScaleFramesToRate(frames);
  // The length divides the alpha below, so it must be at least 1.
  if (length <= 0) length = 1;  // only a frame rate below 30 could get here
  fade.fadeLength = length;
  fade.fadeType = type;
  fade.elapsedFrames = 0;
  float alpha = static_cast<float>(AlphaOf(colour));
  switch (type) {
    case kFadeIn:
      fade.currentColour = colour;
      // Fading in keeps the RGB and takes alpha down to 0, uncovering the picture; fading out runs
      // the other way.
      fade.targetColour = colour & kRgbMask;
      fade.alphaStep = -(alpha / static_cast<float>(length));
      break;
    case kFadeOut:
      fade.currentColour = colour & kRgbMask;
      fade.targetColour = colour;
      fade.alphaStep = alpha / static_cast<float>(length);
      break;
    case kFadeHold:
      fade.currentColour = colour;
      fade.targetColour = colour;
      // A hold shows the colour unchanged, yet counts as a running fade until its length has
      // passed.
      fade.alphaStep = 0.0f;
      break;
    default:
      break;
  }
}

CPostSeq* CPostSeq::Of(const CSeqManagerMeta& layers) {
  // Gives null when the last layer holds no CPostSeq, so callers must test the result.
  return dynamic_cast<CPostSeq*>(layers.SceneOf(CSeqManagerMeta::kLayers - 1));
}

CPostSeq* CPostSeq::Current() {
  const Global* global = Global::Existing();
  return global != nullptr && global->seqManager != nullptr ? Of(*global->seqManager) : nullptr;
}

bool CPostSeq::FadeRunning() {
  const CPostSeq* fade = Current();
  return fade != nullptr && fade->fadeType != kFadeNone;
}

// Runs only the debug step; the fade advances in Draw.
int CPostSeq::Update() {
  if (DebugStep* step = CurrentDebugStep()) step->Update();
  return 0;
}

void CPostSeq::AdvanceFade() {
  if (fadeType == kFadeNone) return;
  ++elapsedFrames;
  // The final jump makes up for the truncated steps. Alpha 255 over 60 frames has a step of -4.25,
  // used as -4, leaving 15 after 60 calls; call 61 sets the target's 0.
  if (elapsedFrames > fadeLength) {
    currentColour = targetColour;
    fadeType = kFadeNone;
    return;
  }
  // The step is truncated before it is added, and the sum kept to 8 bits.
  int alpha = static_cast<int>(AlphaOf(currentColour)) + static_cast<int>(alphaStep);
  currentColour = (static_cast<uint32_t>(alpha) & 0xFFu) << 24 | (currentColour & kRgbMask);
}

void CPostSeq::DrawBorders() {
  const GameContext& context = CurrentGameContext();
  FrameDrawHooks& hooks = CurrentFrameDrawHooks();
  if (context.fullScreen) {
    float lx = context.letterboxX;
    float ly = context.letterboxY;
    // Only the top bar depends on the letterbox; the strip below the picture is queued
    // unconditionally at the end.
    if (ly > 0.0f) hooks.QueueUntexturedQuad(0.0f, -ly, kScreenWidth, ly, colour::kBlack);
    if (lx > 0.0f) {
      // The side bars span the picture plus both horizontal bars. Starting at -32 with 64 added,
      // they reach 32 past the bottom of the picture when ly is 0.
      auto height = static_cast<float>(static_cast<int>(kScreenHeight + 2.0f * ly));
      hooks.QueueUntexturedQuad(-lx, -32.0f, lx, height + 64.0f, colour::kBlack);
      hooks.QueueUntexturedQuad(kScreenWidth, -32.0f, lx, height + 64.0f, colour::kBlack);
    }
  }
  // Below the picture in every mode, covering whatever a scene drew past its bottom edge.
  hooks.QueueUntexturedQuad(0.0f, kScreenHeight, kScreenWidth, 722.0f, colour::kBlack);
}

int CPostSeq::Draw() {
  FrameDrawHooks& hooks = CurrentFrameDrawHooks();
  hooks.RunUIDesigns();
  hooks.FlushDrawManager();
  // A fully transparent colour queues nothing. The borders and button guide come after this quad.
  if (AlphaOf(currentColour) != 0) hooks.QueueUntexturedQuad(0.0f, 0.0f, kScreenWidth, kScreenHeight, currentColour);
  AdvanceFade();
  DrawBorders();
  hooks.RunButtonGuide();
  hooks.FlushQuads();
  return 0;
}
