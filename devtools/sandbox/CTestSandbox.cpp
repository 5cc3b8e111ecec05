// The test sandbox: a menu of developer tests run as one state machine in the draw pass.
#include "devtools/sandbox/CTestSandbox.h"

#include <cmath>
#include <limits>

#include "devtools/DevToolKeys.h"
#include "devtools/sandbox/SaveEditRow.h"
#include "devtools/sandbox/UnlockAllGallery.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/tables/TableRecords.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

namespace ctestsandbox {

using devtoolkeys::kLeft;
using devtoolkeys::kRight;
using devtoolkeys::kTriangle;
using devtoolkeys::kDecide;
using devtoolkeys::kCancel;
using devtoolkeys::kSquare;
using devtoolkeys::kL;
using devtoolkeys::kR;

constexpr int kItemX = 64;
constexpr int kMarkX = 56;
constexpr int kFirstY = 48;
constexpr int kLineStep = 16;

// The order is tied to State: entry i starts state kDopingReset + 3 * i. "SAVEDATA CHANGE" at
// index 3 gives 12, kEditReset, so moving or inserting a text means moving the states with it.
constexpr const char* kMenuTexts[CTestSandbox::kMenuItems] = {
    "DOPING MODE", "DEBUG DRAW SETTING", "EFFECT TEST", "SAVEDATA CHANGE", "SAVE TEST", "LOAD TEST", "(other)",
};

// The middle of the 1280 x 720 screen, where a tested effect starts.
constexpr float kEffectX = 640.0f;
constexpr float kEffectY = 360.0f;

// Editor layout.
constexpr int kEditNameX = 32;
constexpr int kEditValueX = 256;
constexpr int kEditMarkX = 16;

void ResetCamera() {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
}

// A balance value cut to an integer as the doping list shows it; a value out
// of the integer range (the table is data) shows at the range's end.
int CutToInt(float value) {
  // NaN has to go first: it fails both range comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(value)) return 0;
  // The largest int rounds up to 2147483648 as a float, so the test is >=: that value itself no
  // longer fits an int.
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Hero balance row i as the game loaded it; the doping edits the loaded copy.
tagCscvBallance* DopingRow(int i) {
  Global* global = Global::Existing();
  if (global == nullptr) return nullptr;
  return const_cast<tagCscvBallance*>(global->GetDoriBallanceRow(i));
}

// The remainder takes the sign of number, so a negative one is lifted by count: -1 over 142 gives
// 141. The count must be above zero.
int32_t Wrap(int32_t number, int32_t count) {
  const int32_t rest = number % count;
  return rest < 0 ? rest + count : rest;
}

}  // namespace ctestsandbox

// Static, so the number outlives the scene object. SetEffectNumber stores it unchecked; EffectTest
// wraps it before use.
int32_t CTestSandbox::effectNumber_ = 0;

CTestSandbox::CTestSandbox() { ctestsandbox::ResetCamera(); }

CTestSandbox::~CTestSandbox() { ctestsandbox::ResetCamera(); }

// Only the state is set here; the first Draw passes through kMenuReset, which puts the cursor back
// to 0.
int CTestSandbox::Init(int, const char*) {
  state_ = kMenuReset;
  return 0;
}

int CTestSandbox::Exit() {
  ReleaseSlots();
  tileMap_.reset();
  return 0;
}

void CTestSandbox::ReleaseSlots() {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  for (int slot : kReleasedSlots) graphics->ReleaseSlot(slot, true);
}

// Runs the current state once per frame. A continue runs the next state in the same frame, so the
// reset states cost no blank frame; a return ends the frame. The tests change state_ themselves,
// and the loop looks at it again only where a case continues.
int CTestSandbox::Draw() {
  screen_.BeginFrame();
  // Some states fall through into the next within the frame: each case
  // either returns or moves on to the state that runs next.
  for (;;) {
    switch (state_) {
      case kMenuReset:
        cursor_ = 0;
        state_ = kMenu;
        continue;
      case kMenu:
        // The frame ends even when an entry was just chosen, so the new state starts on the next
        // frame. Continuing here could let the save or load test take the same decide press as its
        // own start.
        DrawMenu();
        return 0;
      case kDopingReset:
        cursor_ = 0;
        state_ = kDoping;
        continue;
      case kDoping:
        DopingMode();
        return 0;
      case kDrawSetting:
      case kDrawSettingRun:
      case kDrawSettingEnd:
        state_ = kMenuReset;
        continue;
      case kEffectSetUp:
        EffectClearAll();
        // Both parameters start over, while effectNumber_ keeps the last number tested.
        paramA_ = 0;
        paramB_ = 0;
        state_ = kEffect;
        continue;
      case kEffect:
        EffectTest();
        // A cancel has moved the state to kEffectEnd, which then runs in this same frame and
        // clears the effects.
        if (state_ == kEffect) return 0;
        continue;
      case kEffectEnd:
        EffectClearAll();
        state_ = kMenuReset;
        return 0;
      case kEditReset:
        cursor_ = 0;
        state_ = kEdit;
        continue;
      case kEdit:
        EditSaveData();
        if (state_ == kEdit) return 0;
        continue;
      case kEditLeave:
        // The gallery row edits only the sandbox's own flag; the unlocking happens here, once per
        // leaving. The flag keeps its value, so a later visit that leaves it on unlocks again.
        if (galleryRelease_ != 0) UnlockAllGallery();
        state_ = kMenuReset;
        return 0;
      case kSaveTest:
      // Start and wait share one method, which tells them apart by state_.
      case kSaveWait:
        SaveTest();
        return 0;
      case kLoadTest:
      case kLoadWait:
        LoadTest();
        return 0;
      case kSaveEnd:
      case kLoadEnd:
      case kOtherEnd:
        state_ = kMenuReset;
        return 0;
      case kOther:
        state_ = kOtherIdle;
        continue;
      default:  // kOtherIdle: nothing shown, no key read
        return 0;
    }
  }
}

void CTestSandbox::DrawMenu() {
  using namespace ctestsandbox;
  for (int i = 0; i < kMenuItems; ++i) screen_.Text(kItemX, kFirstY + kLineStep * i, kMenuTexts[i]);
  screen_.Text(kMarkX, kFirstY + kLineStep * cursor_, ">");
  // The mark above was drawn at the old place, so a move shows one frame later, but a decide in
  // this frame already takes the new entry.
  cursor_ = SandboxScreen::StepCursor(cursor_, kMenuItems);
  if (devtoolkeys::Pressed(kDecide)) state_ = kDopingReset + 3 * cursor_;
}

void CTestSandbox::DopingMode() {
  using namespace ctestsandbox;
  screen_.Text(64, 16, "DOPING MODE");
  screen_.Text(300, 16, "[X] return to debugmenu");
  screen_.Text(kMarkX, kFirstY + kLineStep * cursor_, ">");
  for (int i = 0; i < kDopingLines; ++i) {
    const tagCscvBallance* row = DopingRow(kDopingRows[i]);
    // A row that is not there leaves its line blank; the others keep their places, so the mark
    // still matches.
    if (row == nullptr) continue;
    // The precision bounds the read to the name field, which then needs no terminating zero. Only
    // the display is cut: a value of 1.5 shows as 1 and keeps its fraction.
    screen_.Textf(kItemX, kFirstY + kLineStep * i, "%.*s=%d", static_cast<int>(sizeof row->name), row->name,
                  CutToInt(row->value[0]));
  }
  cursor_ = SandboxScreen::StepCursor(cursor_, kDopingLines);
  const float step = devtoolkeys::HeldFromBefore(kR) ? 10.0f : 1.0f;
  // A press acts once; with L held the key repeats on every frame it stays down.
  auto acts = [](int key) {
    return devtoolkeys::Pressed(key) || (devtoolkeys::HeldFromBefore(kL) && devtoolkeys::HeldFromBefore(key));
  };
  // Changes the row under the cursor as just moved. Right and left together cancel out.
  if (tagCscvBallance* row = DopingRow(kDopingRows[cursor_])) {
    if (acts(kRight)) row->value[0] += step;
    if (acts(kLeft)) row->value[0] -= step;
  }
  // Leaving does not restore anything: the changed values stay in the loaded table.
  if (devtoolkeys::Pressed(kCancel)) state_ = kMenuReset;
}

void CTestSandbox::EffectTest() {
  using namespace ctestsandbox;
  if (devtoolkeys::Pressed(kSquare)) {
    if (paramA_ < kParamMax) ++paramA_;
  } else if (devtoolkeys::Pressed(kTriangle)) {
    if (paramA_ > 0) --paramA_;
  }
  // L has two uses: its press lowers param_B by one, and holding it on makes the number step 10.
  if (devtoolkeys::Pressed(kL)) {
    if (paramB_ > 0) --paramB_;
  } else if (devtoolkeys::Pressed(kR)) {
    if (paramB_ < kParamMax) ++paramB_;
  }
  const int32_t stride = devtoolkeys::HeldFromBefore(kL) ? 10 : 1;
  int32_t change = 0;
  if (devtoolkeys::Pressed(kRight)) {
    change = stride;
  } else if (devtoolkeys::Pressed(kLeft)) {
    change = -stride;
  }
  if (change != 0) {
    // Wrapped before the step as well, so that a number set from outside near the integer limits
    // cannot overflow. From 141 a step of 10 gives 151, which the wrap below turns into 9.
    effectNumber_ = Wrap(effectNumber_, kEffectNumbers) + change;
    paramA_ = 0;
    paramB_ = 0;
  }
  // Needed without a change too, since SetEffectNumber may have stored a number outside 0-141.
  effectNumber_ = Wrap(effectNumber_, kEffectNumbers);
  screen_.Textf(kItemX, 48, "effectID=%02d", effectNumber_);
  screen_.Textf(kItemX, 64, "param_A=%03d", paramA_);
  screen_.Textf(kItemX, 80, "param_B=%03d", paramB_);
  if (devtoolkeys::Pressed(kDecide)) {
    // Number 0 names no effect: the pool refuses it with its log line.
    EffectEntry(0, 1, kEffectX, kEffectY, 0.0f, effectNumber_, 0, static_cast<float>(paramA_),
                static_cast<float>(paramB_));
  }
  if (devtoolkeys::Pressed(kCancel)) state_ = kEffectEnd;
}

void CTestSandbox::EditSaveData() {
  using namespace ctestsandbox;
  Global* global = Global::Existing();
  if (global == nullptr) return;
  SaveEditRows rows = BuildSaveEditRows(global->Progress(), &galleryRelease_);
  screen_.Text(180, 16, "[[[SAVE DATA EDIT]]]");
  const int32_t first = FirstVisibleRow();
  for (int i = 0; i < kVisibleRows && first + i < SaveEditRow::kRows; ++i) {
    const SaveEditRow& row = rows[static_cast<size_t>(first + i)];
    const int y = kFirstY + kLineStep * i;
    screen_.Text(kEditNameX, y, row.name);
    if (row.type != SaveEditRow::kSeparator) screen_.Text(kEditValueX, y, row.Shown());
  }
  const int markLine = cursor_ < kVisibleRows ? cursor_ : kVisibleRows - 1;
  screen_.Text(kEditMarkX, kFirstY + kLineStep * markLine, ">");

  cursor_ = SandboxScreen::StepCursor(cursor_, SaveEditRow::kRows);
  auto acts = [](int key) {
    return devtoolkeys::Pressed(key) || (devtoolkeys::Held(key) && devtoolkeys::Held(kL));
  };
  int change = 0;
  if (acts(kLeft)) change = -1;
  // Tested last, so right wins when both keys act.
  if (acts(kRight)) change = 1;
  // Writes straight through the row's pointer into the live block, with no copy to cancel. The
  // rows are already drawn, so the new value shows on the next frame.
  if (change != 0) rows[static_cast<size_t>(cursor_)].Change(change);
  if (devtoolkeys::Pressed(kCancel)) state_ = kEditLeave;
}

void CTestSandbox::SaveTest() {
  // The lambda captures nothing, which lets it convert to the plain function pointer RunFileTest
  // takes.
  RunFileTest(kSaveWait, kSaveEnd, "DECIDE : save start", [](Global& global) {
    global.save.CommitSave(Global::LiveKeyConfig());
  });
}

void CTestSandbox::LoadTest() {
  RunFileTest(kLoadWait, kLoadEnd, "DECIDE : load start", [](Global& global) { global.save.StartSaveLoad(); });
}

void CTestSandbox::RunFileTest(int32_t waitState, int32_t endState, const char* decideText, void (*start)(Global&)) {
  using namespace ctestsandbox;
  Global* global = Global::Existing();
  // The wait comes before any text or key, so a running job shows no prompt and cannot be started
  // twice or cancelled from here.
  if (state_ == waitState) {
    // A job the save system refused left the busy marker clear: the wait ends at once.
    if (global == nullptr || !global->IsSaveJobBusy()) state_ = endState;
    return;
  }
  screen_.Text(32, 32, decideText);
  screen_.Text(32, 48, "CANCEL : return to menu");
  if (devtoolkeys::Pressed(kCancel)) {
    // Serves the load test as well: Draw treats kSaveEnd and kLoadEnd alike, and both lead back to
    // the menu.
    state_ = kSaveEnd;
  } else if (devtoolkeys::Pressed(kDecide)) {
    if (global != nullptr) start(*global);
    state_ = waitState;
  }
}
