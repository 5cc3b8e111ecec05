// KnightEventState: what the knight battle's event script keeps between frames: runner flags, the camera pan, pictures and the banner.
#pragma once

#include <cstdint>

#include "modes/evillord/events/EventRowRunner.h"
#include "modes/evillord/events/EventWindows.h"
#include "modes/knight/root/CKnightZemra.h"

class CBaseUI;
class CGameTimer;
class CKnightBattle;
class CUnrealTimeTable;

struct KnightEventState {
  static constexpr int kImages = EventWindows::kImages;
  static constexpr int kBannerSize = 128;
  static constexpr int kBannerSlot = 34;
  // Flag bits.
  static constexpr uint32_t kActorsRun = 1u << 0;
  static constexpr uint32_t kEventsRun = 1u << 1;
  static constexpr uint32_t kRunnerStopped = 1u << 2;

  using ImageAnim = EventWindows::ImageAnim;

  CGameTimer* timer = nullptr;
  CKnightZemra* root = nullptr;
  CKnightBattle* battle = nullptr;
  uint32_t flags = kActorsRun | kEventsRun;
  CKnightZemra::RttHolder* rtt = nullptr;  // the root's real-time list once loaded
  CUnrealTimeTable* utt = nullptr;  // the root's stage script once loaded

  // The camera pan the script (and the defeat and the spell) runs.
  uint8_t panOn = 0;
  float panTargetX = 0.0f;
  float panTargetY = 0.0f;
  float viewHalfWidth = 0.0f;
  float viewHalfHeight = 0.0f;
  float zoomTarget = 1.0f;
  int32_t panFrames = 0;
  float panStepX = 0.0f;
  float panStepY = 0.0f;
  float zoomStep = 0.0f;
  float cameraX = 0.0f;
  float cameraY = 0.0f;
  float zoom = 1.0f;

  ImageAnim images[kImages];
  CBaseUI* windowRoot = nullptr;
  CBaseUI* imageRoot = nullptr;
  CBaseUI* cursorRoot = nullptr;

  int32_t bannerFrames = 0;
  int32_t bannerSlot = kBannerSlot;
  char bannerText[kBannerSize] = {};
  // The decide key counts once while held at a stop row.
  uint8_t decideLatched = 0;

  EventRowRunner timeRunner;
  EventRowRunner stageRunner;

  bool ActorsRun() const { return (flags & kActorsRun) != 0; }
};
