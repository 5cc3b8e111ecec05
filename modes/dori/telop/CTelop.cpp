// The caption roll: its request, its table and pictures, the scroll with its hurry and skip keys, and the underlying scenes stopped while a cut-scene runs.
#include "modes/dori/telop/CTelop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "compat/Log.h"
#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriKeys.h"
#include "modes/dori/DoriLayers.h"
#include "modes/dori/DoriScreen.h"
#include "platform/input/CWin32Input.h"
#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/DataPath.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/tables/TextureService.h"
#include "runtime/ui/system/LoadingScreen.h"
#include "runtime/util/WholeNumber.h"

namespace {

constexpr int kSkipKey = 11;
using dori::kMessageLayer;
// Layers whose update pass a cut-scene stops: the root and the sub-scene.
constexpr int kStoppedLayers[] = {1, 2};
using dori::kLayoutScale;
constexpr float kRetroCentreX = 240.0f;
using dori::kScreenCentreX;
// Visible band of a row's top, in screen units and in the retro layout.
constexpr float kTopLimit = -80.0f;
constexpr float kBottomLimit = 720.0f;
constexpr float kRetroTopLimit = -30.0f;
constexpr float kRetroBottomLimit = 270.0f;
constexpr float kRetroWidth = 480.0f;
constexpr float kPictureDepth = 1000.0f;
constexpr float kTelopTextDepth = 10000.0f;
constexpr float kTelopHintDepth = 2048.0f;
constexpr float kHintX = 1216.0f;
constexpr float kHintY = 684.0f;
constexpr float kRetroHintX = 456.0f;
constexpr float kRetroHintY = 256.5f;
constexpr int kHintRightAligned = 1;
using dori::kWhite;

using dori::Pressed;
bool Released(int key) { return CWin32Input::Instance().GetKeyState(key) == kKeyReleased; }

// A picture's size from data: a finite, non-negative number.
float Size(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

}  // namespace

CTelop::CTelop() = default;

// A roll deleted without its Exit (the layers going down) leaves the layers alone.
CTelop::~CTelop() {
  // With stopped_ cleared, Release skips the layers' enable bits but still frees the drawables and
  // texture slots. After a normal Exit the call does nothing.
  stopped_ = false;
  Release();
}

const CDrawTex* CTelop::PictureOf(int32_t row) const {
  return row >= 0 && row < static_cast<int32_t>(pictures_.size()) ? pictures_[row].drawable : nullptr;
}

// Inserts the suffix at the last dot, so "a.b.dat" becomes "a.b_Retro.dat". Names containing
// "Staffroll" and names without a dot stay as they are in both layouts.
std::string CTelop::LayoutTableName(const char* name) const {
  std::string file(name);
  if (!retro_ || file.find("Staffroll") != std::string::npos) return file;
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos) return file;
  return file.substr(0, dot) + "_Retro" + file.substr(dot);
}

// Returns 0 for a bad request too. What marks failure is setUp_ staying false, on which the first
// Update asks for the roll's own layer to be emptied.
int CTelop::Init(int integer, const char* text) {
  if (integer < kMinRequest || text == nullptr || text[0] == '\0') return 0;
  char name[CSeqSkeleton::kRequestTextSize] = {};
  int n = 0;
  int overlay = 0;
  // The width 255 leaves room for the ending zero, so kRequestTextSize must not drop below 256. %s
  // stops at white space, so a table name cannot contain a blank.
  if (std::sscanf(text, "%255s %d %d", name, &n, &overlay) != 3) {
    compat::LogLine("CTelop: caption request \"%.64s\" is not \"table length overlay\"; no caption", text);
    return 0;
  }
  const Global* global = Global::Existing();
  const int mode = global != nullptr ? global->gameMode : Global::kModeHero;
  retro_ = LookFlag() && mode >= Global::kModeEvilLord && mode <= Global::kModeKnight;
  tableName_ = LayoutTableName(name);

  if (overlay != 0) {
    restore_ = false;
    skippable_ = false;
  } else {
    // Runs after the request has been parsed, so a malformed one leaves the layers below updating.
    StopUnderlyingScenes();
    restore_ = true;
    skippable_ = true;
  }
  // An authored length of -1 (or less) would make a roll of no frames, and
  // the scroll step divides by the length: the shortest roll is one frame.
  length_ = std::max(1, ScaleFramesToRate(n));
  LoadRows();
  speed_ = 1;
  centreX_ = retro_ ? kRetroCentreX : kScreenCentreX;
  y_ = kStartY;
  counter_ = 0;
  skipped_ = false;
  picturesLoaded_ = 0;
  // Must match the row spacing in Draw, where a text row takes 20 units and a picture row its
  // height plus 4. Ten rows, one of them a picture 120 high, give 10 x 20 + 300 + (120 - 16) =
  // 604. The sum is 64-bit and clamped at the end.
  int64_t distance = static_cast<int64_t>(rows_.size()) * kLineStep + kBaseDistance;
  // pictures_ runs parallel to rows_, with an empty entry for each text row, so one index serves
  // both.
  pictures_.assign(rows_.size(), Picture{});
  for (size_t row = 0; row < rows_.size(); ++row) {
    if (!rows_[row].IsPicture()) continue;
    SetUpPicture(static_cast<int32_t>(row));
    distance += Whole(pictures_[row].height) - 16;
  }
  distance_ = ClampToInt32(distance);
  setUp_ = true;
  return 0;
}

// Saves each layer's whole enable word and clears just the update bit, so the other passes keep
// their setting. stopped_ tells Release that the saved words are valid.
void CTelop::StopUnderlyingScenes() {
  CSeqManagerMeta* layers = scenes::Layers();
  if (layers == nullptr) return;
  stopped_ = true;
  for (int i = 0; i < 2; ++i) {
    CSeqManager& layer = layers->Layer(kStoppedLayers[i]);
    savedBits_[i] = layer.enableBits;
    layer.enableBits &= ~static_cast<uint32_t>(kSeqUpdate);
  }
}

// A table that fails its check leaves no rows. The roll then still runs its full length over the
// base distance, without captions.
void CTelop::LoadRows() {
  rows_.clear();
  if (!table_.LoadChecked(tableName_.c_str(), tagTelopData::kRecordSize, tagTelopData::kStructTag)) return;
  rows_.resize(table_.GetNum());
  for (uint32_t i = 0; i < table_.GetNum(); ++i) {
    // Rows are copied so that their text fields can be ended in place: both are later read as C
    // strings, and the table may fill them to the last byte.
    std::memcpy(&rows_[i], table_.GetData(i), sizeof(tagTelopData));
    TerminateField(rows_[i].text);
    TerminateField(rows_[i].pictureParams);
  }
}

// picturesLoaded_ counts just the slots this roll filled. A texture found under another slot is
// shared and not counted, so Release leaves it to its holder.
int32_t CTelop::PictureTexture(const char* file) {
  const int32_t found = GetTextureIdByFile(file);
  if (found >= 0) return found;
  if (picturesLoaded_ >= kPictureSlots) {
    compat::LogLine("CTelop: no caption texture slot left for \"%s\"; not shown", file);
    return found;
  }
  const std::string path = std::string(kPictureFolder) + file;
  if (!AcceptDataPath(path, "caption picture")) return found;
  const int slot = kFirstPictureSlot + picturesLoaded_;
  if (Textures().CreateTex(slot, path.c_str()) == TextureService::kFailed) return found;
  // Counted after success, so a failed load leaves its slot to the next picture and the filled
  // slots stay consecutive from 74.
  ++picturesLoaded_;
  return slot;
}

void CTelop::SetUpPicture(int32_t row) {
  const tagTelopData& data = rows_[row];
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  float scaleX = 0.0f;
  float scaleY = 0.0f;
  std::sscanf(data.pictureParams, "%d_%d_%d_%d_%f_%f", &x, &y, &w, &h, &scaleX, &scaleY);
  Picture& picture = pictures_[row];
  // The size is set before the drawable is made, so a picture that cannot be loaded still keeps
  // its space in the roll. Parameters "0_0_200_100_0.5_0.5" give 100 x 50; fields that do not
  // parse stay 0 and give no size.
  picture.width = Size(static_cast<float>(w) * scaleX);
  picture.height = Size(static_cast<float>(h) * scaleY);
  CDrawTex* drawable = CreateDrawTexEx(kPictureGroup, kPictureOwner, PictureTexture(data.text));
  if (drawable == nullptr) return;
  drawable->SetSrcRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
  // The layout's pictures stand in the 480-wide units of the rows around them.
  const float unit = retro_ ? 1.0f : kLayoutScale;
  drawable->SetDestRect(0.0f, 0.0f, picture.width / unit, picture.height / unit);
  drawable->packet.SetColour(kWhite);
  drawable->packet.scaleX = drawable->packet.scaleY = 1.0f;
  picture.drawable = drawable;
}

int CTelop::Update() {
  // Nothing was set up, so the roll asks for its own removal instead of holding the layer.
  if (!setUp_) {
    scenes::RequestScene(kMessageLayer, kSceneEmpty);
    scenes::RequestScene(kLayer, kSceneEmpty, -1);
    return 0;
  }
  const int look = retro_ ? 1 : 0;
  // skipped_ latches: once the skip key is taken, the decide key can no longer change the speed.
  // Otherwise speed_ keeps its value between key changes, so one press hurries the roll until the
  // release.
  if (skippable_ && !skipped_ && CWin32Input::Instance().Accepting()) {
    if (Pressed(kSkipKey)) {
      skipped_ = true;
      speed_ = kSpeedSkipping[look];
    } else if (Pressed(logical_key::kDecide)) {
      speed_ = kSpeedHurried[look];
    } else if (Released(logical_key::kDecide)) {
      speed_ = kSpeedReleased[look];
    }
  }
  // The counter and the scroll advance by the same speed, so the whole distance is covered just as
  // the counter reaches the length, at whatever pace. With distance 600, length 300 and speed 53,
  // the counter gains 53 and y_ loses 106.
  counter_ = ClampToInt32(int64_t{counter_} + speed_);
  y_ -= static_cast<float>(distance_) * static_cast<float>(speed_) / static_cast<float>(length_);
  // Hurried steps can jump past the length, so the test is not for equality.
  if (counter_ >= length_) {
    scenes::RequestScene(kMessageLayer, kSceneEmpty);
    scenes::RequestScene(kLayer, kSceneEmpty, -1);
  }
  return 0;
}

int CTelop::Draw() {
  if (!setUp_) return 0;
  const float unit = retro_ ? 1.0f : kLayoutScale;
  const float top = retro_ ? kRetroTopLimit : kTopLimit;
  const float bottom = retro_ ? kRetroBottomLimit : kBottomLimit;
  float extra = 0.0f;
  for (size_t row = 0; row < rows_.size(); ++row) {
    const float rowY = y_ + static_cast<float>(row) * kLineStep + extra;
    const float screenY = rowY / unit;
    if (rows_[row].IsPicture()) {
      const Picture& picture = pictures_[row];
      // A picture is drawn until its bottom edge passes the upper limit; a text row is judged by
      // its top alone.
      if (picture.drawable != nullptr && screenY + picture.height / unit > top && screenY < bottom) {
        picture.drawable->DrawAt((kRetroWidth - picture.width) / 2.0f / unit, screenY, kPictureDepth);
      }
      // Added for pictures outside the band or without a drawable as well, or the rows below would
      // jump when one scrolls out.
      extra += picture.height - kLineStep + 4.0f;
    } else if (screenY > top && screenY < bottom) {
      SetTextSlot(0, rows_[row].text, kTextSlot, 0, 0.0f, 0);
      // All text rows share one slot, so the width can be measured only after this row's text is
      // in it.
      const float x = centreX_ - static_cast<float>(GetTextSlotWidth(kTextSlot)) / 2.0f;
      DrawTextSlot(kTextSlot, x, screenY, kTelopTextDepth, 1.0f, kWhite);
    }
  }
  DrawSkipHint();
  return 0;
}

void CTelop::DrawSkipHint() const {
  if (!skippable_ || skipped_) return;
  if (retro_) {
    LoadingScreen::DrawLabel(nullptr, kRetroHintX, kRetroHintY, kTelopHintDepth, kHintRightAligned);
  } else {
    LoadingScreen::DrawLabel(nullptr, kHintX, kHintY, kTelopHintDepth, kHintRightAligned);
  }
}

int CTelop::Exit() {
  Release();
  return 0;
}

// Reached from Exit and again from the destructor; released_ lets the first call do the work.
// Drawables are deleted before the texture slots they were made with are released.
void CTelop::Release() {
  if (released_) return;
  released_ = true;
  for (Picture& picture : pictures_) delete picture.drawable;
  pictures_.clear();
  for (int i = 0; i < picturesLoaded_; ++i) Textures().ReleaseSlot(kFirstPictureSlot + i, true);
  picturesLoaded_ = 0;
  if (restore_ && stopped_) {
    if (CSeqManagerMeta* layers = scenes::Layers()) {
      // Writes back the whole saved word, so a change made to these layers' enable bits during the
      // cut-scene is lost.
      for (int i = 0; i < 2; ++i) layers->Layer(kStoppedLayers[i]).enableBits = savedBits_[i];
    }
  }
}
