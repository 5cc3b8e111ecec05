// EmbeddablePage: what every option page shares: it runs as a scene of its own or inside a menu that owns it, opens and closes over eight frames and may run an autosave.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqMimicry.h"

// A page built by the scene factory (embedded 0) ends itself with scene
// requests; a page another menu owns (embedded 1) writes none and only
// reports IsFinished. The owner calls Init (0, "") once, then Update and
// Draw each frame, and Exit and delete once IsFinished answers true.
class EmbeddablePage : public CSeqMimicry {
 public:
  static constexpr int kOpenFrames = 8;
  // The option scenes run on the overlay layer; the message layer above is
  // emptied when one of them leaves.
  static constexpr int kOverlayLayer = 3;
  static constexpr int kMessageLayer = 4;
  // The options menu, where the pages return to when they run as scenes.
  static constexpr int kOptionsScene = 90;
  // The windowed pages: a window at this depth, its texts one above it, the
  // cursor's row white and the others grey.
  static constexpr float kWindowDepth = 8000.0f;
  static constexpr float kTextDepth = 8001.0f;
  static constexpr uint32_t kChosenColour = 0xFFFFFFFFu;
  static constexpr uint32_t kOtherColour = 0xFF7F7F7Fu;
  static constexpr int kRowHeight = 48;

  // embedded: 1 when another menu owns and drives the page, 0 when the scene
  // factory builds it for its scene id.
  explicit EmbeddablePage(uint8_t embedded);
  ~EmbeddablePage() override;

  // Whether the page runs an autosave dialog now.
  virtual bool IsSaving();
  // A host that knows only the embeddable scene asks the same question.
  bool IsNestedOpen() final { return IsSaving(); }

  bool IsEmbedded() const { return embedded_ != 0; }
  uint8_t Embedded() const { return embedded_; }
  // The open/close counter, 0 (closed) to kOpenFrames (open).
  int32_t Frame() const { return frame_; }

 protected:
  // One opening frame: the counter up by one; true once the page is open.
  bool StepOpening();
  // One closing frame: the counter down by one; true once it is closed.
  bool StepClosing();
  bool Closed() const { return frame_ <= 0; }
  void SetFrame(int32_t frame) { frame_ = frame; }
  // A full size scaled by how far the page is open (counter x full / 8).
  int OpenedSize(int full) const { return frame_ * full / kOpenFrames; }

  // The page's window at its current open size (full size x counter / 8),
  // centred on the screen and moved down by yOffset; nothing while it has no
  // size. The classic look draws window style 0, the standard look style 2.
  void DrawOpeningWindow(int fullWidth, int fullHeight, int yOffset = 0) const;

  // As a scene: empties the message layer and puts sceneId on the overlay
  // layer. Embedded pages request nothing.
  void LeaveAsScene(int sceneId, int integer = 0, const char* text = "");

  // Starts the autosave dialog that writes the page's change; false when the
  // game has none installed (then nothing is saved and nothing waits).
  bool StartAutoSave();
  // Runs the dialog one frame; once it has finished it is ended and deleted.
  // True when no dialog runs any more.
  bool StepAutoSave();
  // The running dialog's draw passes (nothing without one).
  void DrawAutoSave();
  void PostDrawAutoSave();
  // Ends and deletes a dialog that still runs (the page is leaving).
  void EndAutoSave();

 private:
  uint8_t embedded_;
  int32_t frame_ = 0;
  std::unique_ptr<CSeqMimicry> autoSave_;
};
