// The character viewer: turning keys, part editing with L held, the two pictures and the part lines.
#include "devtools/viewer/CVobCharaTest.h"

#include <string>

#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/CWin32Graphics.h"
#include "devtools/DevToolKeys.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/draw/CDrawDori.h"

namespace cvobcharatest {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kTextX = 100;
constexpr int kTextY = 150;
constexpr int kLineStep = 14;
constexpr float kTextScale = 0.4f;

constexpr const char16_t* kHint = u"キーボード : A or パッド : R  and  十字キー";
constexpr const char16_t* kLabels[CVobCharaTest::kParts] = {
    u"頭　　:　", u"体　　:　", u"足　　:　", u"右手　:　", u"左手　:　", u"騎乗　:　",
};

}  // namespace cvobcharatest

CVobCharaTest::CVobCharaTest() { LoadTexList(kTexList); }

CVobCharaTest::~CVobCharaTest() {
  drawer_.reset();
  ReleaseTexList(kTexList);
}

int CVobCharaTest::Init(int, const char*) {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
  drawer_ = std::make_unique<CDrawDori>(kOwner);
  drawer_->Reset();
  Dress();
  drawer_->x = kX;
  drawer_->y = kY;
  drawer_->scale = kScale;
  return 0;
}

int CVobCharaTest::Exit() {
  drawer_.reset();
  return 0;
}

void CVobCharaTest::Dress() {
  if (!drawer_) return;
  // Each line's value dresses the part the line names.
  drawer_->SetEquipAll(values_[kHead], kFacing, values_[kBody], values_[kFoot], values_[kRightHand],
                       values_[kLeftHand], values_[kRide]);
}

int CVobCharaTest::Update() {
  using namespace devtoolkeys;
  if (!drawer_) return 0;
  const int l = StateOf(kL);
  if (l == kKeyUp) {
    if (Pressed(kUp)) {
      drawer_->direction = 0;
    } else if (Pressed(kLeft)) {
      drawer_->direction = 3;
    } else if (Pressed(kDown)) {
      drawer_->direction = 2;
    } else if (Pressed(kRight)) {
      drawer_->direction = 1;
    }
  } else if (l == kKeyHeld) {
    int32_t& value = values_[static_cast<size_t>(cursor_)];
    if (Pressed(kUp)) {
      cursor_ = (cursor_ + kParts - 1) % kParts;
    } else if (Pressed(kDown)) {
      cursor_ = (cursor_ + 1) % kParts;
    } else if (Pressed(kLeft)) {
      value = (value + kPartValues - 1) % kPartValues;
    } else if (Pressed(kRight)) {
      value = (value + 1) % kPartValues;
    }
    Dress();
  }
  drawer_->SetPose(0, 1, 0);
  return 0;
}

int CVobCharaTest::Draw() {
  if (drawer_) {
    drawer_->PlacePictureAtOwn();
    drawer_->PlacePicture(kCloseUpX, kCloseUpY, kCloseUpScale, cvobcharatest::kWhite);
  }
  return 0;
}

// The lines go over the pictures: the frame's sprites are drawn at the end
// of the draw pass, so lines drawn with them would sit under the close-up.
int CVobCharaTest::PostDraw() {
  using namespace cvobcharatest;
  CWin32Font* font = CWin32Font::Instance();
  if (font == nullptr || !font->DrawingEnabled()) return 0;
  // The lines stand 14 pixels apart: the debug font is drawn small enough to keep them apart.
  font->BeginScaledText(kTextScale);
  font->DrawText(kHint, kTextX, kTextY, kWhite, false);
  for (int part = 0; part < kParts; ++part) {
    std::u16string line = kLabels[part];
    const std::string number = std::to_string(values_[static_cast<size_t>(part)]);
    line.append(number.begin(), number.end());
    font->DrawText(line, kTextX, kTextY + kLineStep * (part + 1), part == cursor_ ? kCursorColour : kWhite, false);
  }
  font->EndScaledText();
  return 0;
}
