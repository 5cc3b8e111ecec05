// The princess windows' node helpers: the numbered choice columns, the cursor and its tint, the message windows and their lamps, a number into a window, and the hop of a bouncing effect.
#pragma once

#include <cstdint>

class CBaseUI;

// Choice designs: "Column00", "Column01"... one node per answer (its work
// number is the answer's value), "NULL" for the prompt line that stands for no
// answer, a "Cursor" offset node and the "CursorImage" texture it moves.
inline constexpr const char* kPrincessColumnFormat = "Column%02u";
inline constexpr const char* kPrincessNoColumnNode = "NULL";
inline constexpr const char* kPrincessCursorNode = "Cursor";
inline constexpr const char* kPrincessCursorImageNode = "CursorImage";
inline constexpr uint32_t kPrincessCursorOff = 0xFF646464u;  // no answer chosen
inline constexpr uint32_t kPrincessCursorOn = 0xFFFFFFFFu;
// Room for a column node's name.
inline constexpr int kPrincessColumnNameSize = 32;

// The name of a column's node: "Column%02u", or "NULL" for a negative column.
void PrincessColumnNodeName(int32_t column, char (&name)[kPrincessColumnNameSize]);
// The node "Column%02u" of the column in the open design, or "NULL" for a
// negative column; null without a design or such a node.
CBaseUI* FindPrincessColumn(CBaseUI* root, int32_t column);
// Moves the design's "Cursor" node to the target's position; nothing when
// either is missing.
void MovePrincessCursor(CBaseUI* root, const CBaseUI* target);
// "CursorImage" grey while no answer is chosen (negative column), else white.
void TintPrincessCursor(CBaseUI* root, int32_t column);
// The choice cursor on a column as a script sets it: false, changing nothing,
// when the design or the column's node is missing; else the cursor moves
// there, is tinted for the column, and the result is true.
bool SetPrincessChoiceCursor(CBaseUI* root, int32_t column);

// Message windows: designs "PrincessMsgWin01" to "PrincessMsgWin05" whose root
// is the window frame, holding three lines "font1".."font3" and the two lamps
// "Push1" and "Push2" that blink while the window waits for decide.
inline constexpr int kPrincessMessageWindows = 5;
inline constexpr int kPrincessMessageLines = 3;
inline constexpr const char* kPrincessMessageFormat = "PrincessMsgWin%02u";
inline constexpr const char* kPrincessChoiceDesign = "PrincessMsgQ";
inline constexpr const char* kPrincessMessageLineNodes[kPrincessMessageLines] = {"font1", "font2", "font3"};
// Room for a message design's name.
inline constexpr int kPrincessMessageNameSize = 32;

// The design name of message window 1 to 5 into name; false (name empty)
// outside that range.
bool PrincessMessageDesignName(int index, char (&name)[kPrincessMessageNameSize]);
// Places and sizes a message window's frame: x, y in the layout, width and
// height in the frame's own units. Nothing when the root is not a frame.
void PlacePrincessMessageWindow(CBaseUI* root, float x, float y, float width, float height);
// Copies up to three lines (null entries: empty) into "font1".."font3".
void SetPrincessMessageLines(CBaseUI* root, const char* const* lines, int count);
// Gives a texture node that ARGB colour; false when the design has no
// texture node of that name.
bool TintPrincessNodeTexture(CBaseUI* root, const char* node, uint32_t colour);
// The lamps' colours: while waiting they take turns (the first while the
// counter's bit of value 8 is set, the second while it is clear); otherwise
// both are clear.
struct PrincessLampTints {
  uint32_t first;
  uint32_t second;
};
PrincessLampTints PrincessMessageLampTints(bool waiting, uint32_t counter);
inline constexpr const char* kPrincessLampNodes[2] = {"Push1", "Push2"};
// The two lamps: while waiting they take turns (Push1 while the counter's
// bit of value 8 is set, Push2 while it is clear); otherwise both are clear.
void TintPrincessMessageLamps(CBaseUI* root, bool waiting, uint32_t counter);

// Writes "%8u" of the number into the named font child of the window;
// nothing without a window or such a child.
void SetWindowNumber(CBaseUI* window, const char* child, uint32_t number);

class CPrincessEffectSet;
struct PrincessEffect;
// An effect record's update step that makes it hop in place: while its rest
// timer (life) is 0 the height (start.y, negative above the ground) grows by
// the speed (fallSpeed) and the speed by 0.5; on reaching the ground it lands
// at 0, rests 60 frames and leaves again at -8; otherwise the rest counts
// down. The picture's source x is 0 in the air and 64 on the ground; the
// record stands at y = 240 + height. It never ends the record (false).
bool BounceCallback(CPrincessEffectSet* set, PrincessEffect* effect);
inline constexpr int32_t kBounceRestFrames = 60;
inline constexpr float kBounceLeap = -8.0f;
inline constexpr float kBounceGravity = 0.5f;
inline constexpr float kBounceGroundY = 240.0f;
