// CScreenFill and its two pages: the boot's full-screen pictures (language splash, controller picture), each faded in, shown for a time and faded out.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

// A page is never put in a scene layer: the boot sequence owns it and runs
// its Init, Update and Draw itself.
class CScreenFill : public CSeqSkeleton {
 public:
  enum State : int32_t { kWaitFadeIn = 0, kShowing = 1, kFadingOut = 2 };
  // The texture slot the page picture is loaded into.
  static constexpr int kPictureSlot = 79;
  // The fades in and out, in frames at 60 frames per second.
  static constexpr int kFadeFrames = 15;
  static constexpr int kPageNameSize = 256;

  CScreenFill() = default;
  // Gives back the sub-textures of the picture slot.
  ~CScreenFill() override;

  // Shows the page for four seconds: names the picture, loads it into the
  // picture slot at once, builds its first sub-texture and fades in from black.
  int Init(int requestInt, const char* requestText) override;
  // 1 once the page has faded out, else 0.
  int Update() override;
  // The picture centred at its own size.
  int Draw() override;

  // Any key or pad button; the pages add how long they must have been shown.
  virtual bool CanSkip();
  // Names the picture file the base Init loads.
  virtual void SetPageName() = 0;
  virtual int GetDuration() const { return duration; }
  // What Draw shows: the first sub-texture of the picture slot.
  virtual int32_t PictureTexture() const;

  int32_t state = kWaitFadeIn;
  int32_t count = 0;     // frames shown
  int32_t duration = 0;  // frames to show
  char pageName[kPageNameSize] = {};

 protected:
  // The fade-in from black both Inits end with.
  void StartShowing();
};

// The language splash: the picture of the language's splash pack, skippable after half a second.
class CControllerSplash : public CScreenFill {
 public:
  // "res\texture\commonTex\splash_e.bin" and its language twins (English for
  // an index outside 0-5).
  static const char* PackPath(int language);

  bool CanSkip() override;
  void SetPageName() override;
};

// The controller picture: the resident controller texture, five seconds (ten
// when the play count cannot be read), skippable after three.
class CControllerTexture : public CScreenFill {
 public:
  static constexpr int kControllerSlot = 89;

  // Replaces the base: reads "TotalPlayNum" only to learn whether the stats
  // can be read, builds the controller texture and fades in.
  int Init(int requestInt, const char* requestText) override;
  bool CanSkip() override;
  void SetPageName() override {}
  int32_t PictureTexture() const override;
};
