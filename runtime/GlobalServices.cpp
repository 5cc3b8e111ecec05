// The game state's small shared services: music and jingles, volumes, screen shake, countdown, layout switch.
#include <cstdint>
#include <cstdio>

#include "compat/win32/Random.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "platform/sound/CDirectShowMp3.h"
#include "runtime/Global.h"
#include "runtime/services/EffectLayoutFlag.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/util/Crc32.h"

namespace {

// Keeps small pieces of shared game state in step with the devices behind them. Music requests go
// through two name-and-hash pairs, one for the background track and one for a jingle laid over it:
// while the jingle's hash is set, a track change is only recorded, and ending the jingle plays
// what was recorded. Volumes are stored in the save data and passed on to the sound manager. Shake
// and countdown advance by one per call, so their speed follows how often the caller runs them.
constexpr int kCountdownMax = 180;
constexpr uint64_t kCappedCounterMax = 99999999u;
// While the music-player overlay shows, only the overlay reads the keys.
constexpr uint32_t kMusicPlayerOwner = 0x10000000u;
// The music volume while the game is paused.
constexpr int kPausedBgmVolume = 1;

Global::StatsSessionFactory g_statsSessionFactory = nullptr;

// Names are kept whole up to 63 characters and always terminated.
void CopyMusicName(char (&field)[Global::kMusicNameSize], const char* name) {
  std::snprintf(field, sizeof field, "%s", name != nullptr ? name : "");
}

// The 64-bit parameter lets callers add or subtract first without int overflow: 170 plus 50
// arrives as 220 and comes back as 180.
int ClampCountdown(int64_t value) {
  if (value < 0) return 0;
  if (value > kCountdownMax) return kCountdownMax;
  return static_cast<int>(value);
}

// A shake offset of amplitude a: rand() mod 2a, less a; 0 without an amplitude.
float ShakeOffset(int amplitude) {
  // A zero amplitude has to leave here, as the modulo below would divide by zero.
  if (amplitude == 0) return 0.0f;
  const int64_t span = 2 * static_cast<int64_t>(amplitude);
  // With amplitude 4 the span is 8 and the offset runs from -4 to 3.
  return static_cast<float>(compat::rand() % span - amplitude);
}

}  // namespace

// --- Music and sound ---

const tagCscvBGMList* Global::PlayBgm(const char* name) {
  if (soundMgr == nullptr) return nullptr;
  if (name == nullptr) name = "";
  const uint32_t hash = CalcCrc32String(name);
  // A track that is already current plays on instead of restarting. This also answers null, so
  // null does not by itself mean that the name is unknown.
  if (hash == bgmHash) return nullptr;
  bgmHash = hash;
  CopyMusicName(bgmName, name);
  if (jingleHash != 0) return nullptr;  // EndJingle plays it
  const tagCscvBGMList* row = soundMgr->PlayBGM(name);
  const SaveData& data = save.Data();
  soundMgr->SetBGMVolume(data.bgmVolume);
  soundMgr->SetSEVolume(data.seVolume);
  return row;
}

const tagCscvBGMList* Global::PlayJingle(const char* name) {
  if (soundMgr == nullptr) return nullptr;
  if (name == nullptr) name = "";
  CopyMusicName(jingleName, name);
  // There is no test for the same hash here, so asking for the running jingle starts it over.
  // bgmName and bgmHash stay untouched for EndJingle.
  jingleHash = CalcCrc32String(name);
  return soundMgr->PlayBGM(name);
}

void Global::EndJingle() {
  if (soundMgr == nullptr) return;
  if (jingleHash != 0) {
    jingleName[0] = '\0';
    jingleHash = 0;
    soundMgr->StopBGM();
    bgmHash = 0;  // so the interrupted music starts again
  }
  // PlayBgm prints its argument into bgmName, so the name goes through a local copy; handing over
  // bgmName itself would make snprintf read and write one buffer, which is undefined.
  char name[kMusicNameSize];
  CopyMusicName(name, bgmName);
  PlayBgm(name);
}

void Global::StopBgm() {
  if (soundMgr == nullptr) return;
  bgmName[0] = '\0';
  bgmHash = 0;
  // The stream belongs to the jingle while one runs, so only the record of the track is cleared
  // and the jingle plays on.
  if (jingleHash == 0) soundMgr->StopBGM();
}

void Global::SetBgmPause(int mode) {
  // Mode 0 pauses and mode 1 resumes. Any other mode keeps the flag and sends the volume that fits
  // it again.
  if (mode == 0) bgmPause = 1;
  if (mode == 1) bgmPause = 0;
  if (soundMgr == nullptr) return;
  const int volume = save.Data().bgmVolume;
  // The reduced volume is 1, so applying it over a saved volume of 0 would raise the music rather
  // than lower it.
  if (bgmPause != 0 && volume != 0) {
    soundMgr->SetBGMVolume(kPausedBgmVolume);
  } else if (mode != 0) {
    soundMgr->SetBGMVolume(volume);  // a pause at volume 0 leaves the stream as it is
  }
}

void Global::SetBGMVolume(int volume) {
  // The setting is saved even without a sound manager; PlayBgm sends it on when it starts a track.
  save.Data().bgmVolume = static_cast<int16_t>(volume);
  if (soundMgr != nullptr) soundMgr->SetBGMVolume(volume);
}

void Global::SetSEVolume(int volume) {
  save.Data().seVolume = static_cast<int16_t>(volume);
  if (soundMgr != nullptr) soundMgr->SetSEVolume(volume);
}

const tagCscvBGMList* Global::FindBGM(const char* name) const {
  return soundMgr != nullptr && name != nullptr ? soundMgr->FindBGM(name) : nullptr;
}

int Global::PlaySE(int id) { return soundMgr != nullptr ? soundMgr->PlaySE(id) : 0; }

void Global::StopSE20() {
  if (soundMgr != nullptr) soundMgr->StopSE20();
}

int Global::PlaySEByName(const char* name) {
  return soundMgr != nullptr && name != nullptr ? soundMgr->PlaySEByName(name) : 0;
}

void Global::LoadSEList(const char* name) {
  if (soundMgr != nullptr && name != nullptr) soundMgr->LoadSEList(name);
}

// --- Music-player overlay ---

void Global::SetMusicPlayerDraw(bool show) {
  // The overlay's design shows or hides itself when it is open; the key owner
  // is what keeps the scenes below quiet.
  FireMusicPlayerEvent(show ? "DrawOn" : "DrawOff");
  CWin32Input::Instance().SetOwnerMask(show ? kMusicPlayerOwner : 0u);
  musicPlayerDraw = show ? 1 : 0;
}

// --- Screen shake ---

void Global::StartShake(int amplitude, int duration, int period) {
  shake.amplitude = amplitude;
  // Only the duration is scaled to the frame rate. The period keeps counting UpdateShake calls as
  // given.
  shake.duration = ScaleFramesToRate(duration);
  shake.period = period;
  shake.frame = 0;
  shake.active = 1;
}

void Global::UpdateShake() {
  if (shake.active == 0) return;
  ++shake.frame;
  // A period of -1 would divide by zero: it shakes every frame as 0 does.
  int64_t every = static_cast<int64_t>(shake.period) + 1;
  if (every == 0) every = 1;
  // The period is the number of updates between new offsets: 2 makes every 3, so the offsets
  // change on frames 3, 6 and 9 and hold in between.
  if (shake.frame % every == 0) {
    shake.offsetX = ShakeOffset(shake.amplitude);
    shake.offsetY = ShakeOffset(shake.amplitude);
  }
  // Tested after the new offsets are set, so the last frame ends at zero offset. A duration of 0
  // or less ends on the first update.
  if (shake.frame >= shake.duration) StopShake();
}

void Global::StopShake() {
  shake.active = 0;
  shake.offsetX = 0.0f;
  shake.offsetY = 0.0f;
}

// Reuses the amplitude, duration and period of the last StartShake. The duration is already
// scaled, so going through StartShake again with it would scale it twice.
void Global::RestartShake() {
  shake.frame = 0;
  shake.active = 1;
}

// --- Countdown and bounce values ---

bool Global::TickCountdown() {
  // The reloading call is the one that answers false: from 3 with a reload of 3, three calls
  // answer true, and the fourth answers false and puts 3 back.
  if (countdown < 1) {
    countdown = countdownReload;
    return false;
  }
  countdown = ClampCountdown(static_cast<int64_t>(countdown) - 1);
  return true;
}

void Global::AddCountdown(int delta) { countdown = ClampCountdown(static_cast<int64_t>(countdown) + delta); }

void Global::SetBounceWall(float limit, float offset, float factor) {
  bounceWall[0] = limit;
  bounceWall[1] = offset;
  bounceWall[2] = factor;
}

void Global::ClearBounceWall() { SetBounceWall(0.0f, 0.0f, 0.0f); }

// --- Layout ---

void Global::ApplyLayout(bool small) {
  // A receiver that does not exist yet is skipped, but smallLayout is still recorded below, so
  // ReapplyLayout can bring it into line later.
  if (systemUI != nullptr) systemUI->SetSmall(small);
  if (fontDevice != nullptr) fontDevice->SetModeAndClear(small ? 1 : 0);
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    graphics->SetPreferPng(!small);
    graphics->SetClassicGraphics(small);
  }
  SetEffectLayoutSmall(small);
  smallLayout = small ? 1 : 0;
}

void Global::SetSmallLayout() { ApplyLayout(true); }
void Global::SetLargeLayout() { ApplyLayout(false); }

void Global::ReapplyLayout() { ApplyLayout(smallLayout != 0); }

void Global::SuspendSmallLayout() {
  if (smallLayout == 0) return;
  SetLargeLayout();
  // SetLargeLayout has just cleared the flag. Setting it back leaves the large layout in effect
  // while small is remembered, and ReapplyLayout returns to it.
  smallLayout = 1;
}

// --- Modes, frame state, stats session, capped counter ---

bool Global::IsModeTaste() const { return LookFlag() && gameMode >= kModeEvilLord && gameMode <= kModeKnight; }

void Global::ResetFrameState() {
  CWin32Input::Instance().SetDeadZone(kStickDeadZone);
  countdown = 0;
  // The reload value must go too, or the next TickCountdown would start the old countdown again.
  countdownReload = 0;
  save.ClearJobBusy();
}

void Global::SetStatsSessionFactory(StatsSessionFactory factory) { g_statsSessionFactory = factory; }

void Global::StartStatsSession() {
  // An existing session is started again rather than replaced, so the factory is called only when
  // there is none.
  if (statsSession == nullptr && g_statsSessionFactory != nullptr) statsSession = g_statsSessionFactory();
  // The session is owned here: a failed start deletes it, as PollStatsSession does once it is
  // done, and the null pointer lets the next start make a new one.
  if (statsSession != nullptr && !statsSession->Start()) {
    delete statsSession;
    statsSession = nullptr;
  }
}

void Global::PollStatsSession() {
  if (statsSession != nullptr && statsSession->IsDone()) {
    delete statsSession;
    statsSession = nullptr;
  }
}

uint64_t Global::GetCappedCounter() { return save.Data().cappedTotal; }

void Global::AddCappedCounter(uint32_t n) {
  uint64_t& total = save.Data().cappedTotal;
  const uint64_t sum = total + n;
  // The second test catches a sum that wrapped past 64 bits. 99999990 plus 20 gives 100000010,
  // which is stored as 99999999.
  total = sum > kCappedCounterMax || sum < total ? kCappedCounterMax : sum;
}
