// The music-player host: the per-frame services of layer 0 and the overlay it carries.
#include "frontend/CAnteSeq.h"

#include "frontend/CMusicPlayer.h"
#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/DebugStep.h"
#include "runtime/scene/SceneRequests.h"
#include "world/effect/EffectPool.h"

CAnteSeq::CAnteSeq() : player_(std::make_unique<CMusicPlayer>()) {}

CAnteSeq::~CAnteSeq() {
  if (CMusicPlayer::Shown()) player_->Exit();
}

// The host lives for the whole run, so the effect pool's drawables are made
// once here and kept; the overlay's design stays open, hidden, from here on.
int CAnteSeq::Init(int, const char*) {
  EffectRecreateSprites();
  effectsOn = 1;
  player_->Init(1, nullptr);
  return 0;
}

// The key states are refreshed before any other scene of the frame reads
// them; the shake moves once a frame, before anything is drawn with it; every
// effect then advances (unless a pause menu froze them) and is submitted, so
// effects spawned by scenes this frame first show in the next. The overlay
// reads its keys last, from the same states every later scene reads.
void CAnteSeq::SwitchEffects(bool on) {
  const CSeqManagerMeta* layers = scenes::Layers();
  auto* host = layers != nullptr ? dynamic_cast<CAnteSeq*>(layers->SceneOf(0)) : nullptr;
  if (host != nullptr) host->effectsOn = on ? 1 : 0;
}

int CAnteSeq::Update() {
  CWin32Input::Instance().Update();
  Global::GetInstance()->UpdateShake();
  if (effectsOn != 0) EffectUpdateAll();
  EffectDrawAll();
  player_->Update();
  return 0;
}

int CAnteSeq::Draw() {
  if (const CWin32Font* font = CWin32Font::Instance(); font != nullptr && font->OverlayShown()) {
    AddColorQuad(kBackdropColour, 0.0f, 0.0f, kBackdropWidth, kBackdropHeight, false);
  }
  if (CWin32Graphics* graphics = CWin32Graphics::Instance(); graphics != nullptr) graphics->FlushQuads();
  player_->Draw();
  return 0;
}

int CAnteSeq::PostDraw() {
  if (CWin32Font* font = CWin32Font::Instance(); font != nullptr) font->DrawRingOverlay();
  if (DebugStep* step = CurrentDebugStep()) step->Draw();
  return 0;
}
