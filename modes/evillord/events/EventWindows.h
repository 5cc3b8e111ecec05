// EventWindows: the message windows and the eleven pictures both battles' event scripts drive - set-up, messages, picture fades and moves.
#pragma once

#include <cstdint>

#include "modes/evillord/events/EventCommand.h"
#include "runtime/util/Geometry.h"

class CBaseUI;
class CUITex;

// A view on one battle's picture animations; the battle keeps the
// animations, this names its designs and how its moves behave.
class EventWindows {
 public:
  static constexpr int kImages = 11;  // "UIImage01" .. "UIImage11"
  static constexpr const char* kWindowDesign = "UIWindow_Offset";
  static constexpr const char* kImageDesign = "UIImage_Offset";

  // The colour fade and the move of one picture.
  struct ImageAnim {
    int32_t colourStep[4] = {};  // alpha, red, green, blue per frame
    Vec3 target;
    Vec3 step;
    int32_t framesLeft = 0;
  };

  // cursorDesign: the design shown while the runner holds at a stop row.
  // movesCarryDepth: picture moves change z as well as x and y.
  EventWindows(const char* cursorDesign, ImageAnim (&images)[kImages], bool movesCarryDepth);

  // Opens the three designs, hides the stop cursor, forgets every
  // animation and hides every numbered window and picture.
  void Open() const;
  void ShowCursor(bool shown) const;

  // Window "UIWindow%02d" n under "UIWindow_Offset", or null.
  static CBaseUI* Window(int number);
  // Picture "UIImage%02d" n under "UIImage_Offset" for n in 1..11, else null.
  static CUITex* Image(int number);
  // Four decimal bytes "r_g_b_a" (a missing number counts as 255) as ARGB.
  static uint32_t ParseColour(const char* text);

  // Window atoi(t0): its "font1".."font3" take t1..t3 (or the string-list
  // text of that name) in slots 6 to 8, the later lines revealed after the
  // ones above them; whole shows every line at once.
  void ShowMessage(const EventCommand& command, bool whole) const;
  // p 3 shows window atoi(t0) at the rectangle t1 with the style and empty
  // lines; p 4 hides it.
  void CmdWindow(const EventCommand& command, int32_t style) const;
  // Picture p: shown, texture by file name t0, position t1, drawing
  // rectangle t2, source rectangle t3, no colour fade running.
  void CmdImage(const EventCommand& command) const;
  // Picture p hidden; forgetMove also stops its move.
  void CmdImageHide(const EventCommand& command, bool forgetMove) const;
  // Picture p fades to the colour t0 over atoi(t1) frames (none: at once).
  void CmdImageColor(const EventCommand& command) const;
  // Picture p moves to t0 over atoi(t1) frames; jump (or no frames) puts it there at once.
  void CmdImageMove(const EventCommand& command, bool jump) const;
  // One frame of every picture's fade and move; jump finishes the moves at once.
  void UpdateImageAnims(bool jump) const;

 private:
  ImageAnim* AnimOf(int number) const;

  const char* cursorDesign_;
  ImageAnim* images_;
  bool movesCarryDepth_;
};
