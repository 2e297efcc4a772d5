/*
 * Draws framed windows and runs one input step at a time for them: a plain window, and a document
 * window that adds insets, scroll bars, resizing and a second group of views on the frame.
 * HandleEvent tests the frame buttons in screen coordinates first, then shifts the mouse into the
 * client area and hands the step to Group. Drawing and input share the state behind Windowing()
 * and Event(), so the viewport, scroll origin and current window must be set before children are
 * drawn or asked. Frame buttons are placed from the bounds, so whatever changes bounds, flags or
 * insets calls MakeFrameButtons before the next drawing.
 */
#include "window.h"

#include <algorithm>

#include "application.h"
#include "draw_helpers.h"
#include "input.h"
#include "platform/graphics_device.h"
#include "platform/keys.h"
#include "platform/services.h"
#include "toolkit_state.h"

namespace vdx::toolkit {

namespace {

using platform::Device;

constexpr char kCloseChar = 23;
constexpr char kMoveChar = 29;
constexpr char kResizeChar = static_cast<char>(241);
constexpr std::uint16_t kAltX = 45;
// The title bar is painted down to Y1 + 17, and each bar flag widens its own side by the same
// amount.
constexpr int kFlagInset = 17;
constexpr int kBarButtons = 14;

std::unique_ptr<Button> FrameButton(int x1, int y1, int x2, int y2, std::uint16_t hotKey, char c,
                                    bool enabled) {
  auto button =
      std::make_unique<Button>(x1, y1, x2, y2, hotKey, command::kFrame, std::string(1, c));
  button->Fixed = true;
  button->Enabled = enabled;
  return button;
}

bool FocusKey() {
  // The low byte alone is compared, so the high byte of the key code does not matter here.
  const auto low = Event().KeyCode & 0xFF;
  return low == platform::key::kTab || low == platform::key::kDown;
}

// An editor left with Tab hands on Down, one left with Shift+Tab that key itself.
void MoveFocusAfterEditing(Group& window) {
  if (FocusKey()) {
    window.FocusNext();
  } else if (ExtendedKey(platform::key::kShiftTab)) {
    window.FocusPrev();
  }
}

}  // namespace

// Window

Window::Window(int x1, int y1, int x2, int y2, std::uint8_t style, std::uint8_t flags,
               std::string_view title)
    : Group(x1, y1, x2, y2, 0, 0), Title(CutText(title)), Style(style), Flags(flags) {
  ItemHelp = false;
  // A virtual call cannot reach a derived class from this constructor, so the qualified name
  // states which version runs. DocumentWindow calls its own version once its insets are known.
  Window::MakeFrameButtons();
}

// Reads in exactly the order Store writes, base part first; a field added to one must be added at
// the same place in the other. The buttons come from the stream with their saved state instead of
// being rebuilt.
Window::Window(ObjectStream& stream) : Group(stream) {
  Title = stream.GetCountedText();
  Style = stream.GetU8();
  Flags = stream.GetU8();
  Open = stream.GetBool();
  OriginX = stream.GetI16();
  OriginY = stream.GetI16();
  CloseButton = std::make_unique<Button>(stream);
  MoveButton = std::make_unique<Button>(stream);
}

void Window::Store(ObjectStream& stream) const {
  Group::Store(stream);
  stream.PutCountedText(Title);
  stream.PutU8(Style);
  stream.PutU8(Flags);
  stream.PutBool(Open);
  stream.PutI16(OriginX);
  stream.PutI16(OriginY);
  CloseButton->Store(stream);
  MoveButton->Store(stream);
}

void Window::MakeFrameButtons() {
  // Places count back from the right edge: with X2 = 300 the close button spans 285 to 298 and the
  // move button 270 to 283. A button without its flag still exists, but disabled.
  CloseButton =
      FrameButton(X2 - 15, Y1 + 2, X2 - 2, Y1 + 15, kAltX, kCloseChar, Flags & window_flag::kClose);
  MoveButton =
      FrameButton(X2 - 30, Y1 + 2, X2 - 17, Y1 + 15, 0, kMoveChar, Flags & window_flag::kMove);
}

void Window::SetTitle(std::string_view text) {
  Title = CutText(text);
}

void Window::DrawFrame() {
  ReleasePressedViews();
  auto& device = Device();
  device.SetFont(0, 0, 1);
  // The viewport starts at the screen's corner, so the window's absolute bounds serve directly as
  // drawing coordinates.
  SetViewport(0, 0, X2, Y2);
  PointerHidden hidden;
  CurrentBox3D(X1, Y1, X2, Y2, false, 1, SchemeColor(scheme::kWinBackground));
  if (Flags & window_flag::kTitleBar) {
    CurrentBox3D(X1 + 1, Y1 + 1, X2 - 1, Y1 + 17, false, 0, SchemeColor(scheme::kWinTitleBar));
  }
  device.SetDrawColor(SchemeColor(scheme::kWinTitleText));
  // Centres the title by taking 4 pixels per character off the middle: bounds 100 to 300 with 10
  // characters start at 200 - 40 = 160. A title too long for the window starts left of X1.
  device.DrawText((X1 + X2) / 2 - 4 * static_cast<int>(Title.size()), Y1 + 5, Title);
  if (Flags & window_flag::kClose) CloseButton->Draw();
  if (Flags & window_flag::kMove) MoveButton->Draw();
}

void Window::Draw() {
  DrawFrame();
  DrawBody();
}

void Window::DrawBody() {
  Open = true;
  UseClientViewport();
  DrawAll();
  SelectItem(Current(), false);
}

// Lends the application's Active to this window while ActivateWindow runs, then puts the previous
// one back, so a window can be drawn without staying active. The viewport is set last, so that it
// is the one left for the caller.
void Window::UseClientViewport() {
  if (Application* app = Windowing().App) {
    Window* previous = app->Active;
    app->Active = this;
    app->ActivateWindow();
    app->Active = previous;
  } else {
    Windowing().CurrentWindow = this;
  }
  SetViewport(X1 + 2, Y1 + 17, X2 - 2, Y2 - 2);
}

void Window::Insert(std::unique_ptr<View> view) {
  // This flips the state, so a view that arrives already fixed leaves here unfixed. The null test
  // is needed because the view is used before it is handed on.
  if (view) view->ToggleFixed();
  Group::Insert(std::move(view));
}

bool Window::FrameButtonHit(const std::unique_ptr<Button>& button, std::uint8_t flag) const {
  return (Flags & flag) && button && button->IsHit();
}

// Gives -1 both when nothing was hit and when the hit view is not a direct child, so callers need
// one test before SelectItem.
int Window::HitIndex() {
  return Event().HitView ? Children().IndexOf(Event().HitView) : -1;
}

void Window::HandleEvent() {
  auto& event = Event();
  if (KeyIsWaiting()) ReadKey();
  if (FrameButtonHit(MoveButton, window_flag::kMove)) {
    Move();
    return;
  }
  if (FrameButtonHit(CloseButton, window_flag::kClose)) {
    Close();
    return;
  }
  // From here on the mouse is relative to the client area: in a window at (100, 50), the screen
  // point (112, 77) becomes (10, 10). The frame buttons had to be tested before this.
  event.MouseX -= X1 + 2;
  event.MouseY -= Y1 + 17;
  UseClientViewport();
  Group::HandleEvent();
  if (const int hit = HitIndex(); hit >= 0) SelectItem(hit, true);
  MoveFocusAfterEditing(*this);
  event.KeyCode = 0;
}

void Window::Close() {
  auto& event = Event();
  auto& saved = Windowing().SavedUnder;
  // What the step pressed is let go where it was drawn, in the viewport the step left; the
  // frame buttons lie in screen coordinates.
  ReleasePressedViews();
  SetScreenViewport();
  if (CloseButton) CloseButton->Press();
  bool restored = false;
  if (!saved.empty()) {
    PointerHidden hidden;
    // The 8 pixels to the left match the margin SaveUnder adds when it takes the picture. If
    // nothing was saved or restoring fails, the window is erased and the application redraws
    // everything.
    restored = Device().RestoreRect(X1 - 8, Y1, saved, 0);
  }
  if (!restored) Erase();
  // The picture is good for one closing; left in place, it could be painted over a later screen.
  saved.clear();
  Open = false;
  event.KeyCode = 0;
  event.EndModal = true;
  if (Application* app = Windowing().App) {
    app->ActivateWindow();
    if (!restored) app->RedrawAll();
  }
  event.PendingCommand = event.Command = command::kWindowClosed;
  if (CloseButton) CloseButton->Pressed = 0;
}

void Window::Move() {
  SetScreenViewport();
  if (MoveButton) MoveButton->Press();
  Group::DragOutline();
  // The drag has changed the bounds, so the buttons are made anew at the new place. The call is
  // virtual, so a document window rebuilds its resize button and bars too.
  MakeFrameButtons();
  {
    PointerHidden hidden;
    FillArea(OldX1, OldY1, OldX2, OldY2, SchemeColor(scheme::kBackground));
  }
  Application* app = Windowing().App;
  if (app) app->RedrawAll();
  // The saved picture belongs to the old place and would be wrong under the moved window. A later
  // Close therefore takes the erase and redraw path.
  Windowing().SavedUnder.clear();
  // When this window is the application's active one, its drawing is left to RedrawAll; otherwise
  // it draws itself.
  if (!app || app->Active != this) Draw();
  Event().PendingCommand = command::kWindowMoved;
  SetViewport(X1 + 2, Y1 + 17, X2 - 2, Y2 - 2);
  Event().MouseButtons = 0;
}

// DocumentWindow

DocumentWindow::DocumentWindow(int x1, int y1, int x2, int y2, std::uint16_t number,
                               std::uint8_t style, std::uint8_t flags, std::string_view title,
                               int iconX, int iconY)
    : Window(std::min(x1, Windowing().MaxX), std::min(y1, Windowing().MaxY),
             std::min(x2, Windowing().MaxX), std::min(y2, Windowing().MaxY), style, flags, title),
      FrameViews(std::make_unique<Group>(0, 0, 0, 0, 0, 0)) {
  // Must come before MakeFrameButtons, which places the bars by the insets. The base constructor
  // has already set Flags, but made only the close and move buttons.
  AddFlagInsets(1);
  ItemHelp = true;
  CommandNo = number;
  Tag = number;
  DocumentWindow::MakeFrameButtons();
  if (number == Windowing().MainWindowNumber) Open = true;
  Application* app = Windowing().App;
  if (app && app->Active) {
    // The new window's icon goes into the window active at this moment and carries the new
    // window's number. With no active window, no icon is made.
    app->InsertInto(std::make_unique<WindowIcon>(iconX, iconY, 0, number, "window.ico", Title),
                    app->Active->CommandNo);
  }
}

DocumentWindow::DocumentWindow(ObjectStream& stream) : Window(stream) {
  InsetLeft = stream.GetI16();
  InsetTop = stream.GetI16();
  InsetRight = stream.GetI16();
  InsetBottom = stream.GetI16();
  ResizeButton = std::make_unique<Button>(stream);
  HBar = std::make_unique<HScrollBar>(stream);
  VBar = std::make_unique<VScrollBar>(stream);
  FrameViews = std::make_unique<Group>(stream);
}

void DocumentWindow::Store(ObjectStream& stream) const {
  Window::Store(stream);
  stream.PutI16(InsetLeft);
  stream.PutI16(InsetTop);
  stream.PutI16(InsetRight);
  stream.PutI16(InsetBottom);
  ResizeButton->Store(stream);
  HBar->Store(stream);
  VBar->Store(stream);
  FrameViews->Store(stream);
}

Insets DocumentWindow::ClientInsets() const {
  return {InsetLeft, InsetTop, InsetRight, InsetBottom};
}

// Adds the flags' share to the insets with sign 1 and takes it off with -1. The two cancel out
// only if Flags is the same for both calls.
void DocumentWindow::AddFlagInsets(int sign) {
  if (Flags & window_flag::kTitleBar) InsetTop += sign * kFlagInset;
  if (Flags & window_flag::kHBar) InsetBottom += sign * kFlagInset;
  if (Flags & window_flag::kVBar) InsetRight += sign * kFlagInset;
}

void DocumentWindow::MakeFrameButtons() {
  Window::MakeFrameButtons();
  ResizeButton = std::make_unique<Button>(X2 - 45, Y1 + 2, X2 - 32, Y1 + 15, 0, command::kFrame,
                                          std::string(1, kResizeChar));
  const int width = ClientWidth();
  const int height = ClientHeight();
  // The bar lies within the bottom inset: with Y2 = 400 and InsetBottom = 20 it spans 385 to 400.
  // The range argument shrinks as the client grows, so a client 400 wide passes 600.
  HBar = std::make_unique<HScrollBar>(X1 + InsetLeft, Y2 - InsetBottom + 5, X2 - InsetRight + 3,
                                      Y2 - InsetBottom + 20, kBarButtons, command::kFrame, 1,
                                      1000 - width, 10);
  VBar = std::make_unique<VScrollBar>(X2 - InsetRight + 5, Y1 + InsetTop + 1, X2 - InsetRight + 20,
                                      Y2 - InsetBottom + 3, kBarButtons, command::kFrame, 1,
                                      1000 - height, 10);
  ResizeButton->Fixed = true;
  HBar->ToggleFixed();
  VBar->ToggleFixed();
  // The bars are new objects, so the scroll position is copied into them, held within their range.
  // Without this, a rebuild would lose the place shown.
  HBar->Value = std::clamp<double>(OriginX, HBar->MinValue, HBar->MaxValue);
  VBar->Value = std::clamp<double>(OriginY, VBar->MinValue, VBar->MaxValue);
  ResizeButton->Enabled = Flags & window_flag::kResize;
  HBar->SetAllEnabled(Flags & window_flag::kHBar);
  VBar->SetAllEnabled(Flags & window_flag::kVBar);
}

void DocumentWindow::UseClient() {
  SetViewport(X1 + InsetLeft, Y1 + InsetTop, X2 - InsetRight, Y2 - InsetBottom);
}

void DocumentWindow::UseWindowRect() {
  SetViewport(X1, Y1, X2, Y2);
}

bool DocumentWindow::PointerInClient() const {
  // Compares against screen coordinates, so it must be asked before the mouse is shifted into the
  // client area.
  return MouseInside(X1 + InsetLeft, Y1 + InsetTop, X2 - InsetRight, Y2 - InsetBottom);
}

void DocumentWindow::Draw() {
  if (!Open) return;
  Event().PendingCommand = 0;
  if (Application* app = Windowing().App) {
    // Unlike UseClientViewport, this leaves the window active after drawing.
    app->Active = this;
    app->ActivateWindow();
  }
  DrawFrame();
  DrawBody();
  SetScreenViewport();
  // A look only: a click made while the window is drawn stays for the next step.
  const platform::MouseState pointer = platform::MousePeek();
  // A pointer outside the window or exactly on its edge is put just inside the client's top left
  // corner.
  if (!(X1 < pointer.x && pointer.x < X2 && Y1 < pointer.y && pointer.y < Y2)) {
    platform::MouseSetPosition(X1 + InsetLeft + 3, Y1 + InsetTop + 3);
  }
  {
    PointerHidden hidden;
    CurrentBevel(X1 + InsetLeft - 1, Y1 + InsetTop - 1, X2 - InsetRight + 3, Y2 - InsetBottom + 3,
                 true, 1);
    if (Flags & window_flag::kResize) ResizeButton->Draw();
    if (Flags & window_flag::kHBar) HBar->Draw();
    if (Flags & window_flag::kVBar) VBar->Draw();
  }
  SetViewport(X1, Y1, X2 - 2, Y2 - 2);
  // Frame views do not scroll with the client, so the shared origin that DrawBody set is zeroed
  // before they are drawn.
  Windowing().OriginX = Windowing().OriginY = 0;
  FrameViews->DrawAll();
  FrameViews->SelectItem(FrameViews->Current(), false);
}

void DocumentWindow::DrawBody() {
  // Children are drawn against the shared origin, so it is set first. The background is filled in
  // screen coordinates, and only then does the viewport change to the client's.
  Windowing().OriginX = OriginX;
  Windowing().OriginY = OriginY;
  SetScreenViewport();
  {
    PointerHidden hidden;
    FillArea(X1 + InsetLeft, Y1 + InsetTop, X2 - InsetRight + 2, Y2 - InsetBottom + 2,
             SchemeColor(scheme::kWinBackground));
  }
  UseClient();
  DrawAll();
  SelectItem(Current(), false);
}

void DocumentWindow::HandleEvent() {
  auto& event = Event();
  // Cleared so that the test further down can tell whether this step produced a command; if it
  // did, the frame views get no turn.
  event.Command = 0;
  PollMouse();
  SetScreenViewport();
  if (KeyIsWaiting()) ReadKey();
  if (FrameButtonHit(MoveButton, window_flag::kMove)) {
    Move();
  } else if (FrameButtonHit(CloseButton, window_flag::kClose)) {
    Close();
  } else if ((Flags & window_flag::kResize) && ResizeButton->IsHit()) {
    Resize();
  } else if ((Flags & window_flag::kHBar) && HBar->IsHit()) {
    // Value is read after Press, which lets the bar take in the click, and the bar is released
    // once the client has scrolled.
    HBar->Press();
    ScrollTo(static_cast<int>(HBar->Value), OriginY);
    HBar->Release();
  } else if ((Flags & window_flag::kVBar) && VBar->IsHit()) {
    VBar->Press();
    ScrollTo(OriginX, static_cast<int>(VBar->Value));
    VBar->Release();
  } else if (Open && (event.KeyCode != 0 || PointerInClient())) {
    // A key belongs to the client whereever the pointer rests inside the window.
    UseClient();
    event.MouseX -= X1 + InsetLeft;
    event.MouseY -= Y1 + InsetTop;
    Group::HandleEvent();
    if (const int hit = HitIndex(); hit >= 0) SelectItem(hit, true);
    MoveFocusAfterEditing(*this);
  }
  if (event.Command == 0) {
    // Polling again brings back screen coordinates, which the client branch may have shifted. The
    // frame views then count from the window's corner instead of the client's.
    PollMouse();
    UseWindowRect();
    event.MouseX -= X1;
    event.MouseY -= Y1;
    // A client view hit by this step is not the frame's: a group without children would
    // press it again at the frame's coordinates.
    event.HitView = nullptr;
    FrameViews->HandleEvent();
    if (event.HitView) {
      const int hit = FrameViews->Children().IndexOf(event.HitView);
      if (hit >= 0) FrameViews->SelectItem(hit, true);
    }
    if (Application* app = Windowing().App) app->HandleCommand();
    UseWindowRect();
    ReleasePressedViews();
  }
  event.KeyCode = 0;
  UseClient();
}

void DocumentWindow::Move() {
  // Draw does nothing for a window that is not open, so the flag must be set before the base class
  // redraws.
  Open = true;
  Window::Move();
  UseClient();
}

void DocumentWindow::Insert(std::unique_ptr<View> view) {
  // Calls Group directly, past Window::Insert, so children of a document window keep the Fixed
  // state they came with.
  Group::Insert(std::move(view));
}

void DocumentWindow::Close() {
  Window::Close();
  auto& windowing = Windowing();
  windowing.OriginX = windowing.OriginY = 0;
  windowing.WindowX = windowing.WindowY = 0;
  windowing.ClientInsets = {};
  if (windowing.App) windowing.App->Active = nullptr;
  windowing.CurrentWindow = nullptr;
  // Undoes the EndModal set by Window::Close, so closing an ordinary document window does not end
  // the modal loop. The main window sets it again and stays marked open.
  Event().EndModal = false;
  if (CommandNo == windowing.MainWindowNumber) {
    Open = true;
    Event().EndModal = true;
  }
}

void DocumentWindow::SetFlags(std::uint8_t flags) {
  // The old flags' share must come off before Flags changes. A top inset of 20 with a title bar
  // goes to 3, and stays 3 if the new flags have none.
  AddFlagInsets(-1);
  Flags = flags;
  AddFlagInsets(1);
  MakeFrameButtons();
  if (Event().DrawNow) Draw();
}

void DocumentWindow::SetInsets(int left, int top, int right, int bottom) {
  InsetLeft = left;
  InsetTop = top;
  InsetRight = right;
  InsetBottom = bottom;
  // The additions of the flags come on top of the given values.
  AddFlagInsets(1);
  MakeFrameButtons();
  if (Event().DrawNow) Draw();
}

void DocumentWindow::InsertFrameView(std::unique_ptr<View> view) {
  if (!view) return;
  // The pointer is kept because ownership moves into FrameViews before the view is drawn. DrawNow
  // is off during the insertion, so the view is drawn once, here, in the window's viewport.
  View* added = view.get();
  added->ToggleFixed();
  const bool drawNow = Event().DrawNow;
  Event().DrawNow = false;
  FrameViews->Insert(std::move(view));
  Event().DrawNow = drawNow;
  if (!drawNow) return;
  UseWindowRect();
  PointerHidden hidden;
  added->Draw();
}

void DocumentWindow::DragResizeOutline() {
  auto& device = Device();
  auto outline = [&] { device.DrawRect(X1, Y1, X2, Y2); };
  FollowLivePointer();
  // In XOR mode a second drawing of the same rectangle removes it, so each outline is drawn again
  // before X2 and Y2 change, and once more at the end.
  device.SetXorMode(1);
  device.SetDrawColor(SchemeColor(scheme::kWinBackground));
  outline();
  platform::MouseSetPosition(X2, Y2);
  // The loop ends at the next press of the button in bit 1; the pause gives the click that started
  // the resize time to be let go.
  platform::WaitMs(200);
  while (!platform::QuitRequested()) {
    PollMouse();
    if (Event().MouseButtons & 1) break;
    if (Event().MouseX != X2 || Event().MouseY != Y2) {
      outline();
      X2 = Event().MouseX;
      Y2 = Event().MouseY;
      outline();
    }
  }
  outline();
  device.SetXorMode(0);
}

void DocumentWindow::Resize() {
  auto& windowing = Windowing();
  windowing.CurrentWindow = this;
  // Anchored children are made relative under the old size and absolute under the new one. A
  // coordinate of 190 in a client 200 wide becomes -10, then 290 when the client is 300 wide. Both
  // calls need this window as CurrentWindow, which is why it is set again below.
  ChildrenToRelative();
  const int oldX1 = X1, oldY1 = Y1, oldX2 = X2, oldY2 = Y2;
  Open = true;
  SetScreenViewport();
  // Confining the pointer keeps the dragged corner at least kMinSize from the top left one and on
  // the screen; the full range returns after the drag.
  platform::MouseSetRange(X1 + kMinSize, Y1 + kMinSize, windowing.MaxX, windowing.MaxY);
  DragResizeOutline();
  Event().MouseButtons = 0;
  OriginX = OriginY = 0;
  Application* app = windowing.App;
  if (app) app->ActivateWindow();
  platform::MouseSetRange(0, 0, windowing.MaxX, windowing.MaxY);
  platform::WaitMs(200);
  // A smaller window uncovers what lay beneath it, so the old area is filled and everything
  // redrawn. A grown one covers its old area and needs just its own drawing.
  const bool shrunk = X2 < oldX2 || Y2 < oldY2;
  SetScreenViewport();
  if (shrunk) {
    PointerHidden hidden;
    FillArea(oldX1, oldY1, oldX2, oldY2, SchemeColor(scheme::kBackground));
  }
  MakeFrameButtons();
  UseClient();
  windowing.CurrentWindow = this;
  ChildrenToAbsolute();
  if (shrunk && app) {
    app->RedrawAll();
  } else {
    Draw();
  }
}

void DocumentWindow::ScrollTo(int x, int y) {
  if (x != OriginX) {
    // Children move against the scroll: going from 10 to 30 shifts them by -20. When both
    // directions change, the body is drawn once, in the second block; an unchanged position draws
    // nothing.
    MoveChildren(OriginX - x, 0);
    OriginX = x;
    Windowing().OriginX = x;
    if (y == OriginY) DrawBody();
  }
  if (y != OriginY) {
    MoveChildren(0, OriginY - y);
    OriginY = y;
    Windowing().OriginY = y;
    DrawBody();
  }
}

// SaveUnder

void SaveUnder(const View& view) {
  ViewportKept kept;
  // The clip is opened to the whole screen first, since the rectangle reaches 8 pixels beyond the
  // view on both sides.
  Device().SetClipView(0, 0, platform::GraphicsDevice::kWidth - 1,
                       platform::GraphicsDevice::kHeight - 1, true);
  SaveScreenRect(view.X1 - 8, view.Y1, view.X2 + 8, view.Y2, Windowing().SavedUnder);
}

}  // namespace vdx::toolkit
