// CPreTitle: the boot sequence on layer 2: the logo movie, the language splash, the controller picture, then the press-start title.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/CScreenFill.h"
#include "runtime/scene/CSeqSkeleton.h"

class CTitleControl;

class CPreTitle : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 5;
  static constexpr int kTitleSceneId = 6;
  static constexpr const char* kLogoMovie = "logomovie.wmv";

  enum State : int32_t {
    kStart = 1,
    kWaitMovie = 9,
    kSplashPage = 10,
    kControllerPage = 11,
    kDone = 12,  // the title is requested; the layer changes next frame
  };

  // Borrows the title host of layer 1 and puts the camera at the origin.
  CPreTitle();
  // Frees the movie textures (slots 0 and 1) and the page.
  ~CPreTitle() override;

  // Hides the title host's map and clouds.
  int Init(int requestInt, const char* requestText) override;
  // Clears text slots 0 to 3.
  int Exit() override;
  // One step of the boot machine, then the white backdrop.
  int Update() override;
  int Draw() override;

  int32_t CurrentState() const { return state_; }
  const CScreenFill* Page() const { return page_.get(); }

 private:
  // Takes the page (null when it could not be made: the title follows), runs its Init and enters its state.
  void OpenPage(CScreenFill* page, State pageState);
  // Runs the page; true once it has faded out and is gone.
  bool RunPage();
  void StartTitle();
  void QueueBackdrop();

  CTitleControl* titleControl_ = nullptr;
  int32_t state_ = kStart;
  std::unique_ptr<CScreenFill> page_;
};
