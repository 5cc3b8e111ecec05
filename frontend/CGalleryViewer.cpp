// The gallery viewer: loading an entry's picture and thumbnail over two frames, the fitted and enlarged views with panning, the description lines, paging and leaving.
#include "frontend/CGalleryViewer.h"

#include <algorithm>
#include <cstdlib>

#include "frontend/CGalleryControl.h"
#include "frontend/CGalleryMenu.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIInstance.h"

namespace {

// Shows one gallery entry at a time, starting from the host's current one. LoadEntry resets the
// view and the load state, after which each OnUpdate call advances LoadStep by one stage; the
// picture, thumbnail and description callbacks show nothing until loaded_ is set. The design's
// step counter selects the view, which OnUpdate keeps in range, panning in the enlarged one.
// UpdateUI pages through the host, so the menu finds the same entry again, and starts the leaving
// that ends in RequestNextScene.
constexpr const char* kViewerDesign = "GalleryViewer";
constexpr const char* kButtonDesign = "GalleryViewerButton";
// Each of these designs has an "Illust" node for the picture. The first is kViewerDesign itself,
// so OnOpen takes only the other two from here when it sets the window handlers.
constexpr const char* kIllustDesigns[] = {"GalleryViewer", "GalleryViewerIllust", "GalleryIllust"};
// The fitted views centre the picture on the 1280 x 720 screen.
constexpr float kScreenW = 1280.0f;
constexpr float kScreenH = 720.0f;

CGalleryViewer* ViewerOf(CSeqSkeleton* owner) { return dynamic_cast<CGalleryViewer*>(owner); }

CWin32Input& Input() { return CWin32Input::Instance(); }
bool Held(int key) { return Input().GetKeyState(key) < kKeyReleased; }

}  // namespace

CGalleryViewer::CGalleryViewer() : CUIDesignBase(false, 0) {
  SetDesignName(kDesign);
  decideKey = 5;
  // The base class gets no cancel key, because UpdateUI reads cancel itself.
  cancelKey = kNoKey;
  host_ = CGalleryControl::Current();
  entry_ = host_ != nullptr ? host_->CurrentEntry() : nullptr;
}

CGalleryViewer::~CGalleryViewer() {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    // Only the viewer's own two slots are released. A picture that LoadTexture found in another
    // slot stays loaded.
    graphics->ReleaseSlot(kPictureSlot, true);
    graphics->ReleaseSlot(kThumbSlot, true);
  }
}

int CGalleryViewer::OnOpen(int, const char*, CBaseUI*) {
  for (const char* design : {kViewerDesign, kButtonDesign, kIllustDesigns[1], kIllustDesigns[2]}) {
    SetUIWindowHandler(design, &DefaultUIDesignCallback, 0, this);
  }
  for (const char* design : kIllustDesigns) SetUIChildCallback(design, "Illust", &PictureCallback);
  SetUIChildCallback(kViewerDesign, "Dot", &ThumbCallback);
  SetUIChildCallback(kViewerDesign, "font", &LineText);
  SetUIChildCallback(kButtonDesign, "Next", &NextButton);
  LoadEntry();
  return 0;
}

// Also runs when paging found no other visible row, and then loads the same entry again from the
// start. Without an entry nothing is reset.
void CGalleryViewer::LoadEntry() {
  if (entry_ == nullptr) return;
  loadStep_ = kLoadPicture;
  loaded_ = 0;
  gallery::SplitDescription(*entry_, lines_);
  // An id of -1 means no picture: it hides the nodes that depend on it and makes Step ignore
  // requests for the next view until loading has given a new id.
  pictureId_ = -1;
  thumbId_ = -1;
  gallery::ParsePictureRect(*entry_, pictureRect_);
  const float side = gallery::ThumbSide(entry_->thumbSize);
  thumbRect_[0] = static_cast<float>(entry_->thumbX);
  thumbRect_[1] = static_cast<float>(entry_->thumbY);
  thumbRect_[2] = side;
  thumbRect_[3] = side;
  panX_ = 0.0f;
  panY_ = 0.0f;
  // A new entry starts in the first view, whatever view the last one was left in.
  SetStepCounter(0);
  if (CBaseUI* root = GetRootNode()) CBaseUI::FireChild(root, "Init");
}

// Returns the texture id to draw with, or -1 when the path cannot be joined or the file does not
// load. The id need not equal slot: a picture already loaded keeps the place it has.
int32_t CGalleryViewer::LoadTexture(std::string_view folder, std::string_view file, int slot) {
  char path[gallery::kPathSize];
  if (gallery::JoinPath(folder, file, path) == 0) return -1;
  // The name alone finds a picture loaded already, in this slot or another.
  char name[gallery::kPathSize];
  gallery::JoinPath({}, file, name);
  if (const int loaded = GetTextureIdByFile(name); loaded >= 0) return loaded;
  return LoadTextureFile(path, slot) >= 0 ? slot : -1;
}

void CGalleryViewer::LoadStep() {
  if (loaded_ != 0 || entry_ == nullptr) return;
  switch (loadStep_) {
    case kLoadPicture:
      // A failed load leaves -1 and the stages still go on, so the description and the thumbnail
      // appear even without a picture.
      pictureId_ = LoadTexture(gallery::FieldText(entry_->pictureFolder), gallery::FieldText(entry_->pictureFile),
                               kPictureSlot);
      loadStep_ = kLoadThumb;
      break;
    case kLoadThumb:
      thumbId_ =
          LoadTexture(gallery::FieldText(entry_->thumbFolder), gallery::FieldText(entry_->thumbFile), kThumbSlot);
      loadStep_ = kLoadFinish;
      break;
    case kLoadFinish:
      // Set on the third call, once both loads have been tried, so picture, thumbnail and text
      // become visible together.
      loaded_ = 1;
      loadStep_ = kLoadIdle;
      break;
    default:
      break;
  }
}

void CGalleryViewer::Step(bool) {
  // Without a picture there is no other view to step to.
  if (pictureId_ == -1) return;
  CUIDesignBase::Step(true);
}

void CGalleryViewer::UpdateUI() {
  // Once cancel has been taken, no paging or second cancel may interrupt the closing.
  if (leaving_) return;
  CWin32Input& input = Input();
  if (input.GetButton(kKeyPrev, true, true) == kKeyPressed && host_ != nullptr) {
    PlaySE(kSoundCursor);
    // Null means no visible row, and entry_ then keeps its record so that LoadEntry still has one
    // to work on.
    if (const GalleryEntry* entry = host_->PrevUnlocked()) entry_ = entry;
    LoadEntry();
  }
  if (input.GetButton(kKeyNext, true, true) == kKeyPressed && host_ != nullptr) {
    PlaySE(kSoundCursor);
    if (const GalleryEntry* entry = host_->NextUnlocked()) entry_ = entry;
    LoadEntry();
  }
  if (input.GetButton(kKeyCancel, true, false) == kKeyPressed) {
    if (CBaseUI* root = GetRootNode()) CBaseUI::FireChild(root, "End");
    PlaySE(kSoundCancel);
    leaving_ = true;
  }
}

// The picture moves against the direction pressed: left gives a positive dx and brings its left
// part into view. One stick axis past the threshold lets both axes count. A key replaces the stick
// on its own axis, and down wins over up and right over left.
void CGalleryViewer::PanDelta(int stickX, int stickY, bool up, bool down, bool left, bool right, float& dx,
                              float& dy) {
  dx = 0.0f;
  dy = 0.0f;
  if (std::abs(stickX) > kStickThreshold || std::abs(stickY) > kStickThreshold) {
    dx = static_cast<float>(-stickX) / kStickDivisor;
    dy = static_cast<float>(-stickY) / kStickDivisor;
  }
  if (up) dy = kKeyPan;
  if (down) dy = -kKeyPan;
  if (left) dx = kKeyPan;
  if (right) dx = -kKeyPan;
}

// The double remainder also folds a negative counter into range: -1 becomes the last view, kViews
// - 1.
void CGalleryViewer::OnUpdate(bool, bool) {
  // Without a picture there is only the first view; with one the views cycle.
  SetStepCounter(pictureId_ == -1 ? 0 : (StepCounter() % kViews + kViews) % kViews);
  if (StepCounter() == kEnlargedView) {
    CWin32Input& input = Input();
    float dx = 0.0f;
    float dy = 0.0f;
    PanDelta(static_cast<int>(input.GetLeftX()), static_cast<int>(input.GetLeftY()), Held(kKeyUp), Held(kKeyDown),
             Held(kKeyLeft), Held(kKeyRight), dx, dy);
    // Clamped as it is added up, so pushing on at an edge builds up nothing that would have to be
    // undone on the way back.
    panX_ = std::clamp(panX_ + dx, kPanMin, kPanMaxX);
    panY_ = std::clamp(panY_ + dy, kPanMin, kPanMaxY);
  }
  LoadStep();
}

void CGalleryViewer::RequestNextScene() { scenes::RequestSubScene(CGalleryMenu::kSceneId); }

// --- Node callbacks ---

int CGalleryViewer::PictureCallback(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CGalleryViewer* viewer = ViewerOf(owner);
  auto* tex = dynamic_cast<CUITex*>(node);
  // Open is handled like running, so the node is already hidden on opening if the picture is not
  // there yet.
  if (viewer == nullptr || tex == nullptr || (message != kUIMessageOpen && message != kUIMessageRunning)) return 0;
  if (viewer->loaded_ == 0 || viewer->pictureId_ == -1) {
    tex->SetActive(0);
    return 0;
  }
  tex->SetActive(1);
  tex->SetTexture(viewer->pictureId_);
  const float* r = viewer->pictureRect_;
  tex->SetSrc({r[0], r[1], r[2], r[3]});
  const float w = r[2];
  const float h = r[3];
  if (node->Record()->workNum == kEnlargedView) {
    // Enlarged, the pan is the position itself and the picture is drawn at twice its size from
    // there.
    tex->SetPosition(viewer->panX_, viewer->panY_, tex->Position().z);
    tex->SetDest({0.0f, 0.0f, 2.0f * w, 2.0f * h});
  } else {
    // Fitted: the picture's larger side against the screen's, centred.
    const float f = std::max(h / kScreenH, w / kScreenW);
    // The larger ratio decides, so neither side exceeds the screen. 1920 x 1440 gives ratios 1.5
    // and 2 and is drawn at 960 x 720, while 640 x 360 gives 0.5 and is enlarged to 1280 x 720. An
    // empty rectangle gives 0 and is drawn with no size, which avoids dividing by zero.
    const float fw = f > 0.0f ? w / f : 0.0f;
    const float fh = f > 0.0f ? h / f : 0.0f;
    tex->SetPosition(kScreenW / 2.0f, kScreenH / 2.0f, tex->Position().z);
    // The position is the screen's centre, so the rectangle starts half its size to the left and
    // above: -480, -360 for 960 x 720.
    tex->SetDest({-fw / 2.0f, -fh / 2.0f, fw, fh});
  }
  return 0;
}

int CGalleryViewer::ThumbCallback(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CGalleryViewer* viewer = ViewerOf(owner);
  auto* tex = dynamic_cast<CUITex*>(node);
  if (viewer == nullptr || tex == nullptr || (message != kUIMessageOpen && message != kUIMessageRunning)) return 0;
  if (viewer->loaded_ == 0 || viewer->thumbId_ == -1) {
    tex->SetActive(0);
    return 0;
  }
  tex->SetActive(1);
  tex->SetTexture(viewer->thumbId_);
  const float* r = viewer->thumbRect_;
  // Only the source square is set; the size on screen stays as the design has it.
  tex->SetSrc({r[0], r[1], r[2], r[3]});
  if (CDrawTex* drawable = tex->Drawable()) {
    drawable->packet.kind = DrawPacket::kScreenOutlined;
    drawable->packet.spare1 = 4;
  }
  return 0;
}

int CGalleryViewer::LineText(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CGalleryViewer* viewer = ViewerOf(owner);
  auto* font = dynamic_cast<CUIFont*>(node);
  if (viewer == nullptr || font == nullptr || (message != kUIMessageOpen && message != kUIMessageRunning)) return 0;
  // workNum selects the description line, and the text stays empty until loading is finished.
  font->SetText(viewer->loaded_ != 0 ? viewer->Line(node->Record()->workNum) : "");
  return 0;
}

int CGalleryViewer::NextButton(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CGalleryViewer* viewer = ViewerOf(owner);
  if (viewer == nullptr || node == nullptr || (message != kUIMessageOpen && message != kUIMessageRunning)) return 0;
  // Follows the picture's id and not loaded_, so the button can show two load steps before the
  // picture does.
  node->SetActive(viewer->pictureId_ != -1 ? 1 : 0);
  return 0;
}
