// EventWindows: the event scripts' message windows and pictures - their designs, messages, fades and moves.
#include "modes/evillord/events/EventWindows.h"

#include <cstdio>
#include <cstring>

#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/StringUtil.h"

namespace eventwindows {

constexpr const char* kLineNodes[3] = {"font1", "font2", "font3"};
// Numbered names are two digits.
constexpr int kMaxNumbered = 99;
// Message lines: their text slots and how they are revealed.
constexpr int kFirstLineSlot = 6;
constexpr float kRevealSpeed = 2.0f;
// Each byte of text above a line puts its start back by a quarter: 40 bytes above give -0.25 * 40
// = -10 for layout1.
constexpr float kRevealLeadPerByte = 0.25f;
constexpr int kMessageSound = 8;

// Builds the node name from the prefix and number, so "UIImage" and 3 look up "UIImage03" below
// the design's root. Null when the design has no window to search, and callers test for it.
CBaseUI* Numbered(const char* design, const char* prefix, int number) {
  CBaseUI* root = FindUIWindow(design);
  if (root == nullptr) return nullptr;
  char name[CBaseUI::kNameSize];
  std::snprintf(name, sizeof name, "%s%02d", prefix, number);
  return CBaseUI::FindChild(root, name);
}

// The line indexes kLineNodes unchecked, so it has to be 0, 1 or 2. The result is null for a child
// that is not a CUIFont.
CUIFont* LineNode(CBaseUI* window, int line) {
  return dynamic_cast<CUIFont*>(CBaseUI::FindChild(window, kLineNodes[line]));
}

// The four channels of an ARGB colour, alpha first.
int32_t Channel(uint32_t colour, int channel) { return static_cast<int32_t>((colour >> (24 - 8 * channel)) & 0xFFu); }

// Each channel moved by its step, wrapping within 0..255.
uint32_t Stepped(uint32_t colour, const int32_t steps[4]) {
  uint32_t result = 0;
  for (int channel = 0; channel < 4; ++channel) {
    // The mask is applied before the channel is put back, so a carry or a negative sum cannot
    // spill into its neighbour: 250 + 10 becomes 4, and 5 - 10 becomes 251.
    const uint32_t value = static_cast<uint32_t>(Channel(colour, channel) + steps[channel]) & 0xFFu;
    result |= value << (24 - 8 * channel);
  }
  return result;
}

// Counts up from 01 and stops at the first number without a node, so the design's names have to
// run on without a gap: after 01, 02 and 04, node 04 is not reached.
void HideNumbered(const char* design, const char* prefix) {
  for (int n = 1; n <= kMaxNumbered; ++n) {
    CBaseUI* node = Numbered(design, prefix, n);
    if (node == nullptr) return;
    node->SetActive(0);
  }
}

}  // namespace eventwindows

// Keeps the pointer to the name and to the caller's array, so both must outlive this view. Taking
// the array by reference to its full size makes the compiler hold callers to kImages entries,
// which AnimOf's range relies on.
EventWindows::EventWindows(const char* cursorDesign, ImageAnim (&images)[kImages], bool movesCarryDepth)
    : cursorDesign_(cursorDesign), images_(images), movesCarryDepth_(movesCarryDepth) {}

void EventWindows::Open() const {
  // The designs are opened before anything is hidden, because the cursor and the numbered nodes
  // are looked up by design name.
  for (const char* design : {kWindowDesign, kImageDesign, cursorDesign_}) OpenUIWindow(design, true);
  ShowCursor(false);
  for (int n = 0; n < kImages; ++n) images_[n] = {};
  eventwindows::HideNumbered(kWindowDesign, "UIWindow");
  eventwindows::HideNumbered(kImageDesign, "UIImage");
}

void EventWindows::ShowCursor(bool shown) const { SetUIWindowActive(cursorDesign_, shown ? 1 : 0); }

CBaseUI* EventWindows::Window(int number) { return eventwindows::Numbered(kWindowDesign, "UIWindow", number); }

// Accepts the same numbers as AnimOf. A command that got an image here can therefore use AnimOf's
// result for that number without testing it.
CUITex* EventWindows::Image(int number) {
  if (number < 1 || number > kImages) return nullptr;
  return dynamic_cast<CUITex*>(eventwindows::Numbered(kImageDesign, "UIImage", number));
}

uint32_t EventWindows::ParseColour(const char* text) {
  CTextSplitter splitter;
  splitter.SetText(text);
  return splitter.ParseByte4("_");
}

EventWindows::ImageAnim* EventWindows::AnimOf(int number) const {
  return number >= 1 && number <= kImages ? &images_[number - 1] : nullptr;
}

void EventWindows::ShowMessage(const EventCommand& command, bool whole) const {
  CBaseUI* window = Window(ParseInt32(command.Text(0)));
  const char* lines[3];
  for (int i = 0; i < 3; ++i) lines[i] = GetLabelText(command.Text(i + 1));
  // Lines 2 and 3 start revealing after a pause as long as the text above them.
  const float first = static_cast<float>(std::strlen(lines[0]));
  // strlen counts bytes, not characters, so text in a multi-byte encoding holds the next line back
  // for longer than its visible length suggests.
  const float second = static_cast<float>(std::strlen(lines[1]));
  const float speeds[3] = {0.0f, eventwindows::kRevealSpeed, eventwindows::kRevealSpeed};
  const float starts[3] = {0.0f, -eventwindows::kRevealLeadPerByte * first,
                           -eventwindows::kRevealLeadPerByte * (first + second)};
  for (int i = 0; i < 3; ++i) {
    CUIFont* font = eventwindows::LineNode(window, i);
    if (font == nullptr) continue;
    font->SetText(lines[i]);
    // The slot is set before the SetTextSlotF call below, which clears whichever slot the font
    // names at that moment.
    font->slot = eventwindows::kFirstLineSlot + i;
    font->layout0 = whole ? 0.0f : speeds[i];
    font->layout1 = whole ? 0 : static_cast<int>(starts[i]);
    // An emptied slot takes the text afresh, so its reveal starts over.
    SetTextSlotF("", 0, font->slot, 0.0f, 0);
  }
  PlaySE(eventwindows::kMessageSound);
}

void EventWindows::CmdWindow(const EventCommand& command, int32_t style) const {
  CBaseUI* window = Window(ParseInt32(command.Text(0)));
  if (window == nullptr) return;
  if (command.parameter == EventCommand::kOff) window->SetActive(0);
  // Only kOn goes further. A kOff command has just hidden its window and ends here too, as does a
  // parameter that is neither.
  if (command.parameter != EventCommand::kOn) return;
  window->SetActive(1);
  // A node that is not a CUIWindow keeps its place but still takes the style and has its lines
  // emptied.
  if (auto* frame = dynamic_cast<CUIWindow*>(window); frame != nullptr) {
    CTextSplitter splitter;
    splitter.SetText(command.Text(1));
    const RectF place = splitter.ParseRect("_");  // x, y, width, height
    // The rectangle's right and bottom are used as width and height here: "10_20_300_80" places
    // the window at (10, 20), 300 wide and 80 high.
    frame->SetRect(place.left, place.top, place.right, place.bottom);
  }
  if (window->Record() != nullptr) window->Record()->workNum = style;
  for (int i = 0; i < 3; ++i) {
    // Clears what an earlier message left in the lines, so the window comes up blank until
    // ShowMessage fills it.
    if (CUIFont* font = eventwindows::LineNode(window, i); font != nullptr) font->SetText("");
  }
}

void EventWindows::CmdImage(const EventCommand& command) const {
  CUITex* image = Image(command.parameter);
  if (image == nullptr) return;
  image->SetActive(1);
  // Without a texture of that name the image is a plain rectangle.
  image->SetTexture(GetTextureIdByFile(command.Text(0)));
  CTextSplitter splitter;
  splitter.SetText(command.Text(1));
  const Vec3 at = splitter.ParseVec3("_");
  image->SetPosition(at.x, at.y, at.z);
  // Text 2 is where the picture is drawn and text 3 the part of the texture it shows; both are
  // written in the same form.
  for (int i = 2; i <= 3; ++i) {
    splitter.SetText(command.Text(i));
    const RectF r = splitter.ParseRect("_");
    const TexRect rect{r.left, r.top, r.right, r.bottom};
    if (i == 2) image->SetDest(rect);
    if (i == 3) image->SetSrc(rect);
  }
  // UpdateImageAnims fades a picture while its workNum is above 0, so 0 ends a fade begun before
  // this command.
  if (image->Record() != nullptr) image->Record()->workNum = 0;
}

void EventWindows::CmdImageHide(const EventCommand& command, bool forgetMove) const {
  CUITex* image = Image(command.parameter);
  if (image == nullptr) return;
  image->SetActive(0);
  // Without forgetMove the frames left stay as they are, and UpdateImageAnims counts them down
  // without asking whether the picture is shown.
  if (!forgetMove) return;
  ImageAnim* anim = AnimOf(command.parameter);
  anim->framesLeft = 0;
  anim->step = {};
}

void EventWindows::CmdImageColor(const EventCommand& command) const {
  CUITex* image = Image(command.parameter);
  if (image == nullptr || image->Drawable() == nullptr || image->Record() == nullptr) return;
  DrawPacket& packet = image->Drawable()->packet;
  const uint32_t target = ParseColour(command.Text(0));
  const int32_t frames = ParseInt32(command.Text(1));
  // No frames (or a count below none) sets the colour at once.
  if (frames <= 0) {
    packet.SetColour(target);
    image->Record()->workNum = 0;
    return;
  }
  // The frames left of a fade are kept in the design record, while its steps are kept in the
  // battle's ImageAnim. A move has both its count and its step in ImageAnim.
  image->Record()->workNum = frames;
  int32_t* steps = AnimOf(command.parameter)->colourStep;
  for (int channel = 0; channel < 4; ++channel) {
    // The steps are signed whole numbers and the division drops any remainder: from 255 to 55 in
    // 50 frames is -200 / 50 = -4 a frame. The early return above keeps frames from being 0 here.
    steps[channel] =
        (eventwindows::Channel(target, channel) - eventwindows::Channel(packet.colour[0], channel)) / frames;
  }
}

void EventWindows::CmdImageMove(const EventCommand& command, bool jump) const {
  CUITex* image = Image(command.parameter);
  if (image == nullptr) return;
  ImageAnim& anim = *AnimOf(command.parameter);
  CTextSplitter splitter;
  splitter.SetText(command.Text(0));
  anim.target = splitter.ParseVec3("_");
  // The move starts from where the picture stands now, so a new command in the middle of a move
  // carries on from there.
  const Vec3 at = image->GetDrawPosition();
  const int32_t frames = ParseInt32(command.Text(1));
  // Skipping, or no frames to move in: the image is there at once.
  if (jump || frames <= 0) {
    image->SetPosition(anim.target.x, anim.target.y, movesCarryDepth_ ? anim.target.z : at.z);
    // Ends a move still under way, which would otherwise push the picture off the target in the
    // next UpdateImageAnims.
    anim.framesLeft = 0;
    return;
  }
  const float n = static_cast<float>(frames);
  anim.framesLeft = frames;
  // From x 100 to x 160 in 30 frames is 2 a frame. The z step is worked out in either mode, but
  // UpdateImageAnims applies it only with movesCarryDepth_.
  anim.step = {(anim.target.x - at.x) / n, (anim.target.y - at.y) / n, (anim.target.z - at.z) / n};
}

// Jump concerns moves only: a fade still takes one step per call, however the script is being
// skipped.
void EventWindows::UpdateImageAnims(bool jump) const {
  for (int n = 1; n <= kImages; ++n) {
    CUITex* image = Image(n);
    if (image == nullptr) continue;
    ImageAnim& anim = images_[n - 1];
    UI_DESIGN* record = image->Record();
    if (record != nullptr && record->workNum > 0) {
      if (CDrawTex* drawable = image->Drawable(); drawable != nullptr) {
        drawable->packet.SetColour(eventwindows::Stepped(drawable->packet.colour[0], anim.colourStep));
      }
      --record->workNum;
    }
    if (anim.framesLeft > 0) {
      // A jump takes the steps that are left in one go: with 12 frames left and an x step of 2,
      // the picture moves 24 and the count drops to 0.
      const float steps = jump ? static_cast<float>(anim.framesLeft) : 1.0f;
      const Vec3 at = image->GetDrawPosition();
      const float z = movesCarryDepth_ ? at.z + anim.step.z * steps : at.z;
      image->SetPosition(at.x + anim.step.x * steps, at.y + anim.step.y * steps, z);
      anim.framesLeft = jump ? 0 : anim.framesLeft - 1;
    }
  }
}
