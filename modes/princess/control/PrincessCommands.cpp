// The princess command handlers: flags, labels, message and named windows, pictures, sound, moves, fades, the stage feature, HUD messages, the gate, captions and the choice.
#include "modes/princess/control/PrincessCommands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "modes/dori/telop/CTelop.h"
#include "modes/princess/hud/CPrincessHUD.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/StringUtil.h"

namespace {
constexpr int kFlagLimit = 256;
// Used when a script row names no picture file, in place of a lookup by name.
constexpr int32_t kEmptyTextureSlot = 21;
constexpr int32_t kCmdFadeFrames = 60;
constexpr float kSlowestMove = 0.1f;
constexpr int kCaptionInteger = 3;
constexpr int kCaptionLayer = 3;
constexpr int kCaptionClearLayer = 4;
constexpr int kRequestSize = 256;

// Returns the pointer by reference so that SetPrincessScriptActors can assign through it. It is
// null until set, and the commands must test it before use.
PrincessScriptActors*& Actors() {
  static PrincessScriptActors* actors = nullptr;
  return actors;
}

int32_t IntOf(const char* text) { return ParseInt32(text); }
// Text that is not a number reads as 0, as atof does.
float FloatOf(const char* text) { return static_cast<float>(std::atof(text)); }

// A source flag: a number outside the flag set reads as clear.
bool SourceFlag(const char* text) {
  const int32_t n = IntOf(text);
  return n >= 0 && n < kFlagLimit && TestPrincessFlag(n);
}
void WriteFlag(const char* text, bool value) {
  const int32_t n = IntOf(text);
  if (n >= 0) SetPrincessFlag(n, value);
}

// The two numbers are separated by an underscore: 12_34 gives x 12 and y 34.
Vec2 VecOf(const char* text) {
  CTextSplitter splitter;
  splitter.SetText(text);
  return splitter.ParseVec2("_");
}
// The parser's third and fourth values are taken over without subtraction, because scripts give a
// size there: 10_20_100_50 is 100 wide, not 90.
TexRect RectOf(const char* text) {
  CTextSplitter splitter;
  splitter.SetText(text);
  const RectF r = splitter.ParseRect("_");
  return {r.left, r.top, r.right, r.bottom};  // x, y, width, height
}
uint32_t ColourOf(const char* text) {
  CTextSplitter splitter;
  splitter.SetText(text);
  return splitter.ParseByte4("_");
}
int32_t TextureOf(const char* text) { return text[0] == '\0' ? kEmptyTextureSlot : GetTextureIdByFile(text); }
// Missing, unreadable or negative speeds are raised to 0.1, so a scripted move is not started at a
// standstill.
float SpeedOf(const char* text) { return std::fmax(FloatOf(text), kSlowestMove); }

// Null without a running root or while no HUD is registered, so callers have to test it.
CPrincessHUD* Hud() {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  return root != nullptr ? root->registry.hud : nullptr;
}

void CmdFlagOn(CPrincessCtrlSet&, const PrincessCmdArgs& a) { WriteFlag(a.text[0], true); }
void CmdFlagOff(CPrincessCtrlSet&, const PrincessCmdArgs& a) { WriteFlag(a.text[0], false); }
// In the flag commands text 0 names the flag written and the later texts those read. Sources are
// read before the write, so one flag may be both: with the same number in texts 0 and 1 this
// command toggles it.
void CmdFlagNot(CPrincessCtrlSet&, const PrincessCmdArgs& a) { WriteFlag(a.text[0], !SourceFlag(a.text[1])); }
void CmdFlagAnd(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  WriteFlag(a.text[0], SourceFlag(a.text[1]) && SourceFlag(a.text[2]));
}
void CmdFlagOr(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  WriteFlag(a.text[0], SourceFlag(a.text[1]) || SourceFlag(a.text[2]));
}
void CmdFlagXor(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  WriteFlag(a.text[0], SourceFlag(a.text[1]) != SourceFlag(a.text[2]));
}
// True only when the first source is set and the second clear; the next command is its mirror
// image. With the first set and the second clear, this one writes true and the other false.
void CmdFlagAndNot(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  WriteFlag(a.text[0], SourceFlag(a.text[1]) && !SourceFlag(a.text[2]));
}
void CmdFlagNotAnd(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  WriteFlag(a.text[0], !SourceFlag(a.text[1]) && SourceFlag(a.text[2]));
}

// Text 0 is the flag, text 1 the label when it is set and text 2 the label otherwise. A number
// outside the flag range reads as clear and so takes text 2.
const char* LabelIf(const PrincessCmdArgs& a) { return SourceFlag(a.text[0]) ? a.text[1] : a.text[2]; }
// The label of the chosen column 0-3, or null for any other answer.
const char* LabelByChoice(const CPrincessCtrlSet& set, const PrincessCmdArgs& a) {
  const int32_t column = set.choiceColumn;
  return column >= 0 && column < PrincessCmdArgs::kTexts ? a.text[column] : nullptr;
}

// Takes effect at once, unlike the goto commands, which only leave a label for later.
void CmdStartLabel(CPrincessCtrlSet& set, const PrincessCmdArgs& a) { set.StartScriptLabel(a.text[0]); }
void CmdStartLabelIf(CPrincessCtrlSet& set, const PrincessCmdArgs& a) { set.StartScriptLabel(LabelIf(a)); }
// Without a usable answer nothing is started and the scripts go on as they were.
void CmdStartLabelByChoice(CPrincessCtrlSet& set, const PrincessCmdArgs& a) {
  if (const char* label = LabelByChoice(set, a)) set.StartScriptLabel(label);
}
// Only stores the label. CPrincessCtrlUTT::Run starts it once the script has nothing running, so
// the rows after the jump still play, and a later goto among them replaces this one.
void CmdGotoLabel(CPrincessCtrlSet& set, const PrincessCmdArgs& a) { set.SetPendingLabel(a.text[0]); }
void CmdGotoLabelIf(CPrincessCtrlSet& set, const PrincessCmdArgs& a) { set.SetPendingLabel(LabelIf(a)); }
// Without a usable answer an earlier pending label stays in place.
void CmdGotoLabelByChoice(CPrincessCtrlSet& set, const PrincessCmdArgs& a) {
  if (const char* label = LabelByChoice(set, a)) set.SetPendingLabel(label);
}

// Text 0 is the message number from 1 to 5; other numbers are ignored by the set. The rectangle in
// text 1 matters only when opening.
void CmdMessage(CPrincessCtrlSet& set, const PrincessCmdArgs& a) {
  if (a.param != 0) {
    set.OpenMessage(IntOf(a.text[0]), RectOf(a.text[1]));
  } else {
    set.CloseMessage(IntOf(a.text[0]));
  }
}
void CmdMessageText(CPrincessCtrlSet& set, const PrincessCmdArgs& a) {
  set.SetMessageTexts(IntOf(a.text[0]), a.text[1], a.text[2], a.text[3]);
}

// The param is the slot, counted from 1. The texts are ordered picture file, position, source
// rectangle, shown rectangle, which differs from the order of the call.
void CmdShowPicture(CPrincessCtrlSet& set, const PrincessCmdArgs& a) {
  set.SpawnEventObject(a.param, VecOf(a.text[1]), TextureOf(a.text[0]), RectOf(a.text[2]), RectOf(a.text[3]));
}
void CmdHidePicture(CPrincessCtrlSet& set, const PrincessCmdArgs& a) { set.ReleaseEventObject(a.param); }
// A slot without a picture is skipped.
void CmdTintPicture(CPrincessCtrlSet& set, const PrincessCmdArgs& a) {
  if (PrincessEffect* picture = set.EventObject(a.param)) {
    StartPictureFade(picture, ColourOf(a.text[0]), IntOf(a.text[1]));
  }
}
// Text 1 is a duration in frames, from which the set works out the speed; the actor moves below
// take a speed directly.
void CmdMovePicture(CPrincessCtrlSet& set, const PrincessCmdArgs& a) {
  set.MoveEventObject(a.param, VecOf(a.text[0]), IntOf(a.text[1]));
}
void CmdPictureImage(CPrincessCtrlSet& set, const PrincessCmdArgs& a) {
  set.SetEventSprite(a.param, RectOf(a.text[1]), RectOf(a.text[2]), TextureOf(a.text[0]));
}

void CmdWindow(CPrincessCtrlSet& set, const PrincessCmdArgs& a) {
  if (a.param != 0) {
    set.OpenNamed(a.text[0], VecOf(a.text[1]));
  } else {
    set.CloseNamed(a.text[0]);
  }
}
// The row names the window first, then the node and the words, while the call takes the window
// last.
void CmdWindowText(CPrincessCtrlSet& set, const PrincessCmdArgs& a) {
  set.SetNamedText(a.text[1], a.text[2], a.text[0]);
}
// This only shows the choice. The pause for an answer comes from the row's stop type, which
// CPrincessCtrlUTT::Run applies after the handler returns, so the row needs that type too.
void CmdChoiceCursor(CPrincessCtrlSet& set, const PrincessCmdArgs& a) { set.OpenChoice(a.text[0], IntOf(a.text[1])); }

// Param 0 plays a sound effect, 1 controls the music, and other values do nothing. An empty name
// means no effect in the first case but stops the music in the second.
void CmdSound(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  if (a.param == 0) {
    if (a.text[0][0] != '\0') PlaySEByName(a.text[0]);
  } else if (a.param == 1) {
    if (a.text[0][0] == '\0') {
      StopBGM();
    } else {
      PlayBGM(a.text[0]);
    }
  }
}

// Actor 0 is the player and 1 the stage feature; any other number moves nothing. PlayerPosition
// serves here only as a test that there is a player to move.
void MoveActor(int32_t who, const Vec2& target, float speed) {
  PrincessScriptActors* actors = Actors();
  if (actors == nullptr) return;
  if (who == 0) {
    Vec2 unused;
    if (actors->PlayerPosition(&unused)) actors->PlayerWalkTo(target, speed);
  } else if (who == 1 && actors->HasFeature()) {
    actors->FeatureMoveTo(target, speed);
  }
}
// The script gives an offset from the camera centre: with the centre at (400, 300), the text
// -50_20 leads to (350, 320). The centre is read once, so the target does not follow a camera that
// moves afterwards.
void CmdMoveTo(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  PrincessScriptActors* actors = Actors();
  if (actors == nullptr) return;
  const Vec2 centre = actors->CameraCentre();
  const Vec2 offset = VecOf(a.text[0]);
  MoveActor(a.param, {centre.x + offset.x, centre.y + offset.y}, SpeedOf(a.text[1]));
}
// The offset counts from where the actor stands when the row runs, so repeated rows add up from
// each new position. An absent actor ends the command before a target is worked out.
void CmdMoveBy(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  PrincessScriptActors* actors = Actors();
  if (actors == nullptr) return;
  Vec2 from;
  if (a.param == 0) {
    if (!actors->PlayerPosition(&from)) return;
  } else if (a.param == 1) {
    if (!actors->HasFeature()) return;
    from = actors->FeaturePosition();
  } else {
    return;
  }
  const Vec2 offset = VecOf(a.text[0]);
  MoveActor(a.param, {from.x + offset.x, from.y + offset.y}, SpeedOf(a.text[1]));
}

// Param 0 fades out and 1 fades in, in both cases over 60 frames; other values leave the screen
// alone.
void CmdFade(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  if (a.param != 0 && a.param != 1) return;
  CPostSeq::SetFade(ColourOf(a.text[0]), a.param == 0 ? CPostSeq::kFadeOut : CPostSeq::kFadeIn, CPostSeq::Current(),
                    kCmdFadeFrames);
}

// Hands out the actors only when a feature exists, so one null test in each feature command covers
// both conditions.
PrincessScriptActors* Feature() {
  PrincessScriptActors* actors = Actors();
  return actors != nullptr && actors->HasFeature() ? actors : nullptr;
}
void CmdFeatureActive(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  if (PrincessScriptActors* f = Feature()) f->FeatureSetActive(a.param != 0);
}
void CmdFeatureAngle(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  // Scripts give degrees and the feature takes radians: 90 becomes about 1.571.
  if (PrincessScriptActors* f = Feature()) f->FeatureSetAngle(FloatOf(a.text[0]) * std::numbers::pi_v<float> / 180.0f);
}
void CmdFeatureTrigger(CPrincessCtrlSet&, const PrincessCmdArgs&) {
  if (PrincessScriptActors* f = Feature()) f->FeatureTrigger();
}
// The param travels as the second argument, between the position from text 0 and the three numbers
// from texts 1 to 3.
void CmdFeatureSetup(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  if (PrincessScriptActors* f = Feature()) {
    f->FeatureSetup(VecOf(a.text[0]), a.param, FloatOf(a.text[1]), FloatOf(a.text[2]), FloatOf(a.text[3]));
  }
}

// Param 1 adds the words of text 1 with the number of text 0; param 0 clears the messages.
void CmdHudMessage(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  CPrincessHUD* hud = Hud();
  if (hud == nullptr) return;
  if (a.param == 1) {
    hud->PushMessage(a.text[1], IntOf(a.text[0]));
  } else if (a.param == 0) {
    hud->ClearMessages();
  }
}

void CmdGate(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  if (PrincessScriptActors* actors = Actors()) actors->GateRun(a.param != 0, IntOf(a.text[0]));
}

void CmdTelop(CPrincessCtrlSet&, const PrincessCmdArgs& a) {
  char request[kRequestSize];
  // The request is three lines: caption, number, and 1 or 0. Only the exact spelling True gives 1,
  // so true gives 0. snprintf returns the length it needed without the terminator, so 255 is the
  // longest that fits and 256 already counts as too long.
  const int n = std::snprintf(request, sizeof request, "%s\n%d\n%d", a.text[0], IntOf(a.text[1]),
                              std::strcmp(a.text[2], "True") == 0 ? 1 : 0);
  // A caption request too long for the scene's text is sent empty rather than cut.
  if (n < 0 || n >= kRequestSize) request[0] = '\0';
  scenes::EmptyLayer(kCaptionClearLayer);
  scenes::RequestScene(kCaptionLayer, CTelop::kSceneId, kCaptionInteger, request);
}

// The position is fetched only to learn whether there is a player to stop.
void CmdStopPlayer(CPrincessCtrlSet&, const PrincessCmdArgs&) {
  if (PrincessScriptActors* actors = Actors()) {
    Vec2 unused;
    if (actors->PlayerPosition(&unused)) actors->StopPlayer();
  }
}

// Lets a script end skipping at a chosen point, so that its later key waits need a press again.
void CmdResume(CPrincessCtrlSet& set, const PrincessCmdArgs&) { set.SetFastForward(false); }

// Everything both tables share; the label commands are filled per table.
PrincessCommandTable SharedCommands() {
  // Value initialisation sets every entry to null, so numbers not assigned are skipped by
  // Dispatch. That stays true of 0, 1 and 21; 10, 11 and 35 are filled in by WithLabelCommands.
  PrincessCommandTable t{};
  t[2] = &CmdFlagOn;
  t[3] = &CmdFlagOff;
  t[4] = &CmdFlagNot;
  t[5] = &CmdFlagAnd;
  t[6] = &CmdFlagOr;
  t[7] = &CmdFlagXor;
  t[8] = &CmdFlagAndNot;
  t[9] = &CmdFlagNotAnd;
  t[12] = &CmdMessage;
  t[13] = &CmdMessageText;
  t[14] = &CmdShowPicture;
  t[15] = &CmdHidePicture;
  t[16] = &CmdTintPicture;
  t[17] = &CmdMovePicture;
  t[18] = &CmdWindow;
  t[19] = &CmdWindowText;
  t[20] = &CmdSound;
  t[22] = &CmdMoveTo;
  t[23] = &CmdFade;
  t[24] = &CmdFeatureActive;
  t[25] = &CmdFeatureAngle;
  t[26] = &CmdFeatureTrigger;
  t[27] = &CmdHudMessage;
  t[28] = &CmdGate;
  t[29] = &CmdPictureImage;
  t[30] = &CmdFeatureSetup;
  t[31] = &CmdMoveBy;
  t[32] = &CmdTelop;
  t[33] = &CmdStopPlayer;
  t[34] = &CmdChoiceCursor;
  t[36] = &CmdResume;
  return t;
}

// The shared commands with one table's label commands: jump, jump on a flag, jump by the choice.
PrincessCommandTable WithLabelCommands(PrincessCmdHandler jump, PrincessCmdHandler jumpIf,
                                       PrincessCmdHandler byChoice) {
  // Each call fills its own copy, so the label commands of one table cannot reach the other.
  PrincessCommandTable t = SharedCommands();
  t[10] = jump;
  t[11] = jumpIf;
  t[35] = byChoice;
  return t;
}
}  // namespace

// The pointer is borrowed: whoever installs the actors must set null or a replacement before they
// are destroyed.
void SetPrincessScriptActors(PrincessScriptActors* actors) { Actors() = actors; }
PrincessScriptActors* GetPrincessScriptActors() { return Actors(); }

// Built on the first call and kept for the rest of the program, so CPrincessCtrlSet can hold its
// address. List rows start labels at once, because an event list has no label of its own to finish
// first.
const PrincessCommandTable& PrincessListCommands() {
  static const PrincessCommandTable table = WithLabelCommands(&CmdStartLabel, &CmdStartLabelIf, &CmdStartLabelByChoice);
  return table;
}

// Differs from the list table only in its label commands, which here wait until the running script
// has ended instead of restarting it in the middle of its own row loop.
const PrincessCommandTable& PrincessScriptCommands() {
  static const PrincessCommandTable table = WithLabelCommands(&CmdGotoLabel, &CmdGotoLabelIf, &CmdGotoLabelByChoice);
  return table;
}
