/*
 * Implements the simple dialog controls: buttons, icons, check boxes, radio buttons, labels and
 * frames. A press typically updates the control's state, shows it, and then goes to View::Press;
 * results and input travel through the shared Event() record. SetData and GetData exchange a
 * control's value as one alternative of DataRecord, and a record of another type is ignored by
 * SetData. Each stream constructor reads fields in the order its Store writes them, so the two
 * must change together. Radio buttons form an owned chain, and RadioGroup keeps one of them as the
 * choice.
 */
#include "controls.h"

#include <algorithm>
#include <cctype>

#include "application.h"
#include "chain.h"
#include "draw_helpers.h"
#include "hot_text.h"
#include "icons.h"
#include "input.h"
#include "platform/graphics_device.h"
#include "platform/services.h"
#include "toolkit_state.h"

namespace vdx::toolkit {

namespace {

using platform::Device;

// A chain longer than any dialog holds is not ours.
constexpr int kMaxRadios = 256;

bool HasHotMark(std::string_view text) {
  return text.find('{') != std::string_view::npos;
}

int TextLength(std::string_view text) {
  return static_cast<int>(text.size());
}

int LabelColor(const View& view) {
  return SchemeColor(view.Enabled ? scheme::kText : scheme::kDisabled);
}

void DrawLabel(int x, int y, int color, std::string_view text) {
  Device().SetDrawColor(color);
  DrawHotText(x, y, text);
}

// The x of a label that ends 4 pixels before the box at x1.
int LeftLabelX(int x1, std::string_view text) {
  // A marked text is taken to hold two characters that are not drawn, 16 pixels in all. With x1 =
  // 100, two plain characters start at 100 - 16 - 4 = 80, and four characters with two undrawn
  // start at 100 - 32 + 12 = 80 too.
  const int width = 8 * TextLength(text);
  return HasHotMark(text) ? x1 - width + 12 : x1 - width - 16 + 12;
}

void FillLabelArea(int a, int y1, int y2, std::string_view text) {
  PointerHidden hidden;
  FillArea(a, y1, a + 8 * TextLength(text), y2, SchemeColor(scheme::kBackground));
}

// Changes only a to z, whatever the locale, so other code page bytes in an icon name stay as they
// are.
std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// At least 32 pixels, the image width that IconButton::Draw centres by.
int IconWidth(std::string_view caption) {
  return std::max(HotTextWidth(caption), 32);
}

template <class F>
void ForChain(RadioButton* first, F f) {
  for (RadioButton* button = first; button; button = button->NextRadio.get()) f(*button);
}

}  // namespace

std::string CutText(std::string_view text) {
  return std::string(text.substr(0, kMaxText));
}

// Button

Button::Button(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo,
               std::string_view text)
    : View(x1, y1, x2, y2, hotKey, commandNo), Text(CutText(text)) {}

Button::Button(ObjectStream& stream) : View(stream) {
  Text = stream.GetCountedText();
  // Any nonzero byte is read as 1, so Pressed holds 0 or 1 here as it does after SetData.
  Pressed = stream.GetU8() != 0 ? 1 : 0;
  Align = stream.GetU8();
}

void Button::SetData(const DataRecord& record) {
  // Changes the state without drawing, unlike CheckBox::SetData; the new state shows at the next
  // Draw.
  if (const auto* value = std::get_if<std::uint8_t>(&record)) Pressed = *value != 0 ? 1 : 0;
}

void Button::GetData(DataRecord& record) const {
  record = Pressed;
}

void Button::Draw() {
  PointerHidden hidden;
  int color = LabelColor(*this);
  if (Pressed) {
    CurrentBevel(X1, Y1, X2, Y2, true, 1);
    // Replaces the label colour chosen above, so a pressed button shows the hot colour even when
    // it is disabled.
    color = SchemeColor(scheme::kHotColor);
  } else {
    CurrentBox3D(X1, Y1, X2, Y2, false, 1, SchemeColor(scheme::kPushbuttons));
  }
  const int w = HotTextWidth(Text);
  // Centres the label's row on the button, counting 8 pixels of text height.
  const int y = (Y1 + Y2) / 2 - 4;
  switch (Align) {
    case 0:
      DrawLabel(X1 + 2, y, color, Text);
      break;
    case 1:
      // With X1 = 10, X2 = 109 and a 40 pixel text, the label starts at (119 - 40) / 2 = 39.
      DrawLabel((X1 + X2 - w) / 2, y, color, Text);
      break;
    case 2:
      DrawLabel(X2 - w - 2, y, color, Text);
      break;
    // Align comes unchecked from the stream; a value above 2 draws the button without its text.
    default:
      break;
  }
}

void Button::Press() {
  Pressed = 1;
  // Drawn before View::Press, so the pressed look is on the screen while the command is being
  // raised.
  Draw();
  platform::WaitMs(10);
  View::Press();
}

void Button::Release() {
  View::Release();
  Pressed = 0;
  Draw();
}

void Button::Store(ObjectStream& stream) const {
  View::Store(stream);
  stream.PutCountedText(Text);
  stream.PutU8(Pressed);
  stream.PutU8(Align);
}

void Button::SetText(std::string_view text) {
  Text = CutText(text);
}

// IconButton

IconButton::IconButton(int x, int y, std::uint16_t hotKey, std::uint16_t commandNo,
                       std::string_view iconName, std::string_view caption)
    : View(x, y, x + IconWidth(caption), y + 47, hotKey, commandNo),
      Caption(CutText(caption)),
      IconName(UpperCase(CutText(iconName))) {}

IconButton::IconButton(ObjectStream& stream) : View(stream) {
  Caption = stream.GetCountedText(true);
  // Upper case again, as in the other constructor and SetIcon, so that the name handed to FindIcon
  // has one form whatever case the stream held.
  IconName = UpperCase(stream.GetCountedText(true));
}

const std::vector<std::uint8_t>* IconButton::Image() const {
  return FindIcon(IconName);
}

void IconButton::Draw() {
  PointerHidden hidden;
  const platform::ClipView& vp = Windowing().Viewport;
  const auto* image = Image();
  // The image is drawn only when the whole icon lies inside the viewport; the caption below is
  // drawn in either case.
  if (X1 > 0 && Y1 > 0 && image && X2 < vp.x2 - vp.x1 && Y2 < vp.y2 - vp.y1) {
    // Centres the 32 pixel image: X1 = 10 and X2 = 90 put it at 10 + (80 - 32) / 2 = 34.
    Device().RestoreRect(X1 + (X2 - X1 - 32) / 2, Y1, *image, 0);
  }
  DrawLabel((X1 + X2 - HotTextWidth(Caption)) / 2, Y2 - 9, LabelColor(*this), Caption);
}

// Button bit 2 drags the icon if it is still held after 200 ms; a shorter press with it does
// nothing. Any other press goes to View::Press as a normal command.
void IconButton::Press() {
  auto& event = Event();
  if (event.MouseButtons & 2) {
    const int x = event.MouseX;
    const int y = event.MouseY;
    platform::WaitMs(200);
    FollowLivePointer();
    PollMouse();
    // Puts the position of the original press back over the polled one, so the drag begins with
    // the point where the button went down.
    event.MouseX = x;
    event.MouseY = y;
    if (event.MouseButtons & 2) DragIcon();
    return;
  }
  View::Press();
}

void IconButton::DragIcon() {
  Group* owner = Owner;
  if (owner) owner->SelectItem(owner->Current(), false);
  // Erased while the coordinates are still the old ones; after the drag they may name another
  // place.
  Erase();
  DragViewOutline(*this);
  Event().RedrawRequest = true;
  {
    PointerHidden hidden;
    Draw();
  }
  // The owner's selection moves to the dragged icon, looked up by its index among the children.
  if (owner) owner->SelectItem(owner->Children().IndexOf(this), false);
}

void IconButton::SetIcon(std::string_view iconName, std::string_view caption) {
  IconName = UpperCase(CutText(iconName));
  Caption = CutText(caption);
  // Only the right edge follows the new caption; X1 and the height stay, and nothing is drawn
  // here.
  X2 = X1 + IconWidth(Caption);
}

void IconButton::Store(ObjectStream& stream) const {
  View::Store(stream);
  stream.PutCountedText(Caption, true);
  stream.PutCountedText(IconName, true);
}

// WindowIcon

void WindowIcon::Press() {
  IconButton::Press();
  auto& event = Event();
  // Without button bit 1 or a key, as after a drag with the other button, the window is not
  // selected.
  if (!(event.MouseButtons & 1) && event.KeyCode == 0) return;
  platform::WaitMs(200);
  // The input step is wiped before the window is selected, so that the same press or key is not
  // handled again there. This also drops the command that the base press may have left.
  event.MouseButtons = 0;
  event.PendingCommand = 0;
  event.KeyCode = 0;
  event.HitView = nullptr;
  DiscardKeys();
  // CommandNo serves as the number of the window to bring up, not as a command.
  if (Windowing().App) Windowing().App->SelectWindow(CommandNo);
}

// CheckBox

CheckBox::CheckBox(int x, int y, std::uint16_t hotKey, std::uint16_t commandNo, bool labelRight,
                   std::string_view text)
    : View(x, y, x + 15, y + 15, hotKey, commandNo), LabelRight(labelRight), Text(CutText(text)) {}

CheckBox::CheckBox(ObjectStream& stream) : View(stream) {
  Checked = stream.GetU8() != 0 ? 1 : 0;
  LabelRight = stream.GetBool();
  Text = stream.GetCountedText(true);
}

void CheckBox::SetData(const DataRecord& record) {
  const auto* value = std::get_if<std::uint8_t>(&record);
  if (!value) return;
  Checked = *value != 0 ? 1 : 0;
  DrawIfNow();
}

void CheckBox::GetData(DataRecord& record) const {
  record = Checked;
}

void CheckBox::Draw() {
  PointerHidden hidden;
  const int off = SchemeColor(scheme::kCheckboxOff);
  CurrentBox3D(X1, Y1, X2, Y2, false, 1, off);
  // The inner box, 2 pixels in from each side, carries the state; the outer one keeps the off
  // colour.
  CurrentBox3D(X1 + 2, Y1 + 2, X2 - 2, Y2 - 2, false, 1,
               Checked ? SchemeColor(scheme::kCheckboxOn) : off);
  DrawLabel(LabelRight ? X2 + 4 : LeftLabelX(X1, Text), Y1 + 4, LabelColor(*this), Text);
}

void CheckBox::Erase() {
  View::Erase();
  FillLabelArea(LabelRight ? X2 + 4 : X1 - 8 * TextLength(Text), Y1, Y1 + 8, Text);
}

void CheckBox::Press() {
  Checked = Checked ? 0 : 1;
  Draw();
  platform::WaitMs(200);
  // Set before View::Press, so that the new state is in place when the command is raised.
  Event().CommandInfo = Checked;
  View::Press();
}

void CheckBox::Store(ObjectStream& stream) const {
  View::Store(stream);
  stream.PutU8(Checked);
  stream.PutBool(LabelRight);
  stream.PutCountedText(Text, true);
}

// RadioButton

RadioButton::RadioButton(int x1, int y1, int x2, int y2, std::uint16_t hotKey,
                         std::uint16_t commandNo, std::string_view text)
    : Button(x1, y1, x2, y2, hotKey, commandNo, text) {}

// Reads one button without the link behind it; the chain reader asks for the links itself.
RadioButton::RadioButton(ObjectStream& stream, SingleTag) : Button(stream) {}

// The base reads the first button, and the loop reads one more for each link that says so. More
// than kMaxRadios in all fail the stream.
RadioButton::RadioButton(ObjectStream& stream) : Button(stream) {
  ReadChainAfter(stream, *this, &RadioButton::NextRadio, kMaxRadios, [&] {
    return std::unique_ptr<RadioButton>(new RadioButton(stream, SingleTag{}));
  });
}

RadioButton::~RadioButton() {
  // Each button is unlinked from the rest before it is destroyed, so its own destructor finds
  // NextRadio empty and a long chain does not nest calls.
  FreeChain(NextRadio, &RadioButton::NextRadio);
}

void RadioButton::ForEachPart(const std::function<void(View&)>& visit) {
  // Hands over the next button alone; those behind it are reached when the visitor calls
  // ForEachPart on that one in turn.
  if (NextRadio) visit(*NextRadio);
}

// Draws the ring and the label but not the dot, which is DrawDot's part; a right-hand label starts
// 4 pixels after the 15 pixel box.
void RadioButton::Draw() {
  PointerHidden hidden;
  DrawRound3D(X1 + 8, Y1 + 8, 7, SchemeColor(scheme::kRadioOff));
  DrawLabel(Align != 0 ? X1 + 19 : LeftLabelX(X1, Text), Y1 + 4, LabelColor(*this), Text);
}

void RadioButton::DrawDot() const {
  PointerHidden hidden;
  // An unpressed button paints its dot in the off colour, which is how a former choice is wiped
  // without redrawing its label.
  DrawRound3D(X1 + 8, Y1 + 8, 5, SchemeColor(Pressed ? scheme::kRadioOn : scheme::kRadioOff));
}

void RadioButton::Erase() {
  View::Erase();
  FillLabelArea(Align != 0 ? X2 + 4 : X1 - 8 * TextLength(Text), Y1, Y1 + 12, Text);
}

void RadioButton::Store(ObjectStream& stream) const {
  for (const RadioButton* b = this; b; b = b->NextRadio.get()) {
    // The qualified call writes this one button only; the virtual Store would write the rest of
    // the chain again. Three buttons give the links true, true, false.
    b->Button::Store(stream);
    stream.PutLink(b->NextRadio != nullptr);
  }
}

std::unique_ptr<RadioButton> NewRadio(int x, int y, std::uint16_t hotKey, std::uint16_t commandNo,
                                      std::uint8_t labelSide, std::string_view text,
                                      std::unique_ptr<RadioButton> next) {
  const int width = 8 * TextLength(text);
  int x2 = x + 15;
  // The right edge takes in a label on the right: "Red" at x = 10 gives 10 + 24 + 19 = 53, which
  // is the label's start at 29 plus its 24 pixels.
  if (labelSide == 2) x2 = x + width + 19;
  // 16 pixels less for the two undrawn characters of a marked text: five characters at x = 10 give
  // 10 + 40 + 3 = 53, as three plain ones do.
  if (HasHotMark(text)) x2 = x + width + 3;
  auto button = std::make_unique<RadioButton>(x, y, x2, y + 15, hotKey, commandNo, text);
  button->Align = labelSide;
  // The new button owns the one passed in, so a chain is built from its last button to its first.
  button->NextRadio = std::move(next);
  return button;
}

// RadioGroup

RadioGroup::RadioGroup(std::uint16_t commandNo, std::unique_ptr<RadioButton> radios)
    : View(10000, 10000, 0, 0, 0, commandNo), Radios(std::move(radios)) {
  // The extent starts inside out, at 10000 and 0, so that the first button's edges replace it and
  // the others widen it.
  ForChain(Radios.get(), [this](RadioButton& b) {
    X1 = std::min(X1, b.X1);
    Y1 = std::min(Y1, b.Y1);
    X2 = std::max(X2, b.X2);
    Y2 = std::max(Y2, b.Y2);
    // Makes room for a label on the left: three characters beside a button at 100 move the group's
    // edge to 100 - 24 - 4 = 72.
    if (b.X1 == X1 && b.Align == 0) X1 -= 8 * TextLength(b.Text) + 4;
  });
  // The first button is the choice at the start; an empty chain leaves Chosen null.
  Chosen = Radios.get();
  if (Chosen) Chosen->Pressed = 1;
}

RadioGroup::RadioGroup(ObjectStream& stream) : View(stream) {
  Radios = std::make_unique<RadioButton>(stream);
  ForChain(Radios.get(), [this](RadioButton& b) {
    // The first pressed button in chain order wins.
    if (b.Pressed && !Chosen) Chosen = &b;
  });
  // A stream without a selected button still gets a choice, so GetData always answers.
  if (!Chosen) {
    Chosen = Radios.get();
    Chosen->Pressed = 1;
  }
}

// Needs a button of this group's chain, not null: Chosen only points into Radios and owns nothing.
// Both dots are redrawn at once, the old one first.
void RadioGroup::Choose(RadioButton* button) {
  if (Chosen) {
    Chosen->Pressed = 0;
    Chosen->DrawDot();
  }
  Chosen = button;
  Chosen->Pressed = 1;
  Chosen->DrawDot();
}

void RadioGroup::SetData(const DataRecord& record) {
  const auto* command = std::get_if<std::uint16_t>(&record);
  if (!command) return;
  RadioButton* hit = nullptr;
  ForChain(Radios.get(), [&](RadioButton& b) {
    // Buttons are matched by command number, and the first match counts; an unknown number leaves
    // the choice as it was.
    if (!hit && b.CommandNo == *command) hit = &b;
  });
  if (!hit) return;
  if (Event().DrawNow) {
    Choose(hit);
    return;
  }
  // The same change as in Choose, but without touching the screen.
  if (Chosen) Chosen->Pressed = 0;
  Chosen = hit;
  Chosen->Pressed = 1;
}

void RadioGroup::GetData(DataRecord& record) const {
  // 0 stands for no choice, which occurs only with an empty chain.
  record = static_cast<std::uint16_t>(Chosen ? Chosen->CommandNo : 0);
}

void RadioGroup::ForEachPart(const std::function<void(View&)>& visit) {
  if (Radios) visit(*Radios);
}

void RadioGroup::Draw() {
  PointerHidden hidden;
  ForChain(Radios.get(), [](RadioButton& b) {
    b.Draw();
    // The dot comes second, because the button's own Draw paints the larger round over the same
    // centre.
    b.DrawDot();
  });
}

void RadioGroup::Erase() {
  ForChain(Radios.get(), [](RadioButton& b) { b.Erase(); });
}

// This test also acts: a hit button is chosen and its command raised before the call returns, so
// calling it twice for one press raises the command twice.
bool RadioGroup::IsHit() {
  bool hit = false;
  for (RadioButton* b = Radios.get(); b; b = b->NextRadio.get()) {
    if (!b->IsHit()) continue;
    SelectRadio(b);
    Event().ChosenText = b->Text;
    // Written after SelectRadio, so the button's command replaces whatever the group's own press
    // put there.
    Event().PendingCommand = b->CommandNo;
    hit = true;
  }
  return hit;
}

void RadioGroup::SelectRadio(RadioButton* button) {
  if (!button) return;
  Choose(button);
  // Runs the press for the group itself, with the group's CommandNo.
  View::Press();
}

void RadioGroup::Store(ObjectStream& stream) const {
  View::Store(stream);
  // Needs at least one button. The first one writes the whole chain, which the stream constructor
  // reads back through its first button.
  Radios->Store(stream);
}

// Label

Label::Label(int x, int y, std::uint8_t colour, std::uint8_t font, std::uint8_t size,
             std::uint8_t direction, std::uint16_t commandNo, std::string_view text)
    : View(x, y, x, y, 0, commandNo),
      Text(CutText(text)),
      Colour(colour),
      Font(font),
      Size(size),
      Direction(direction) {
  auto& device = Device();
  // The extent depends on font, direction and size, so they are set before measuring. The device
  // keeps its font between calls, hence the return to 0, 0, 1 afterwards, as in Draw.
  device.SetFont(Font, Direction, Size);
  X2 = x + device.TextPixelWidth(Text);
  Y2 = y + device.TextPixelHeight(Text);
  device.SetFont(0, 0, 1);
  Kind = kStatic;
}

Label::Label(ObjectStream& stream) : View(stream) {
  Text = stream.GetCountedText();
  Colour = stream.GetU8();
  Font = stream.GetU8();
  Size = stream.GetU8();
  Direction = stream.GetU8();
}

void Label::Draw() {
  PointerHidden hidden;
  auto& device = Device();
  device.SetFont(Font, Direction, Size);
  device.SetDrawColor(Colour);
  device.DrawText(X1, Y1, Text);
  device.SetFont(0, 0, 1);
}

void Label::Store(ObjectStream& stream) const {
  View::Store(stream);
  stream.PutCountedText(Text);
  stream.PutU8(Colour);
  stream.PutU8(Font);
  stream.PutU8(Size);
  stream.PutU8(Direction);
}

// BevelFrame

BevelFrame::BevelFrame(int x1, int y1, int x2, int y2, std::uint16_t commandNo,
                       std::uint8_t frameStyle)
    : View(x1, y1, x2, y2, 0, commandNo), FrameStyle(frameStyle) {
  Kind = kStatic;
}

BevelFrame::BevelFrame(ObjectStream& stream) : View(stream), FrameStyle(stream.GetU8()) {}

void BevelFrame::Draw() {
  PointerHidden hidden;
  // A nonzero style asks for the same bevel that a pressed Button draws.
  CurrentBevel(X1, Y1, X2, Y2, FrameStyle != 0, 1);
}

void BevelFrame::Store(ObjectStream& stream) const {
  View::Store(stream);
  stream.PutU8(FrameStyle);
}

// Panel

Panel::Panel(int x1, int y1, int x2, int y2, std::uint16_t commandNo, std::uint8_t frameStyle,
             std::uint8_t fillColour)
    : BevelFrame(x1, y1, x2, y2, commandNo, frameStyle), FillColour(fillColour) {}

// The base takes its style byte before FillColour is read, which gives the order that Store
// writes.
Panel::Panel(ObjectStream& stream) : BevelFrame(stream), FillColour(stream.GetU8()) {}

void Panel::SetData(const DataRecord& record) {
  const auto* value = std::get_if<std::uint8_t>(&record);
  if (!value) return;
  FillColour = *value;
  DrawIfNow();
}

void Panel::GetData(DataRecord& record) const {
  record = FillColour;
}

void Panel::Draw() {
  PointerHidden hidden;
  // Only the low four bits reach the screen, so 31 is drawn as 15; GetData and Store still give
  // the full byte.
  CurrentBox3D(X1, Y1, X2, Y2, FrameStyle != 0, 1, FillColour & 15);
}

void Panel::Store(ObjectStream& stream) const {
  // Writes the frame's style itself instead of calling BevelFrame::Store, while reading goes
  // through the BevelFrame constructor. A field added to BevelFrame's stream data must be added
  // here as well.
  View::Store(stream);
  stream.PutU8(FrameStyle);
  stream.PutU8(FillColour);
}

}  // namespace vdx::toolkit
