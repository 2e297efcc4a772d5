/*
 * Implements the tree of on-screen views: a View has a rectangle, flags and a command, a ViewList
 * owns views, and a Group runs a list of them. A pass of Group::HandleEvent reads a waiting key,
 * lets HandleKey move the focus or choose a target, otherwise asks the children for a hit, and
 * presses the view found. Results travel through the shared event record, where Press leaves the
 * command and its source. Coordinates may be anchored to the far edges of
 * Windowing().CurrentWindow, so that pointer has to be right before they are converted.
 */
#include "view.h"

#include <algorithm>

#include "application.h"
#include "draw_helpers.h"
#include "input.h"
#include "platform/keys.h"
#include "platform/services.h"
#include "toolkit_state.h"

namespace vdx::toolkit {

namespace {

using platform::Device;
namespace key = platform::key;

// Views a hostile stream may hold in one list; far more than any window shows.
constexpr int kMaxListViews = 4096;

// The event record and the windowing state hold plain pointers to views they do not own. The View
// destructor calls this so that none of them outlives the view.
void Forget(const View* view) {
  auto& event = Event();
  std::erase(event.PressedViews, view);
  if (event.CommandSource == view) event.CommandSource = nullptr;
  if (event.HitView == view) event.HitView = nullptr;
  if (Windowing().CurrentWindow == view) Windowing().CurrentWindow = nullptr;
}

// HandleKey consumes these keys once it is done with them. Other extended keys stay in the event
// record, where a child's IsHit can still match them as hot keys.
bool IsNavigationKey(std::uint16_t scan) {
  switch (scan) {
    case key::kShiftTab:
    case key::kHome:
    case key::kUp:
    case key::kLeft:
    case key::kRight:
    case key::kDown:
    case key::kDel:
    case key::kCtrlF1:
      return true;
    default:
      return false;
  }
}

}  // namespace

// View

View::View(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo)
    : X1(x1), Y1(y1), X2(x2), Y2(y2), HotKey(hotKey), CommandNo(commandNo), Tag(commandNo) {
  SetAnchorsFromSigns();
}

View::View(ObjectStream& stream)
    : X1(stream.GetI16()),
      Y1(stream.GetI16()),
      X2(stream.GetI16()),
      Y2(stream.GetI16()),
      HotKey(stream.GetU16()),
      CommandNo(stream.GetU16()),
      Tag(0) {
  // The fields are read in the order View::Store writes them; a change to one needs the same
  // change in the other.
  Enabled = stream.GetBool();
  Fixed = stream.GetBool();
  Unanchored = stream.GetBool();
  Kind = stream.GetU8();
  Tag = stream.GetU16();
  SetAnchorsFromSigns();
  // The constructor still completes with bad coordinates; the reader learns of it from the
  // stream's failed state.
  if (!OnScreen()) stream.Fail();
}

bool View::OnScreen() const {
  // The hidden scroll bars of a full-screen window stand just beyond its edges.
  constexpr int kMargin = 32;
  // For an extent of 640 this accepts -672 to 671: negative values are legal because they count
  // from the far edge.
  auto inside = [](int c, int extent) { return -extent - kMargin <= c && c < extent + kMargin; };
  constexpr int kWidth = platform::GraphicsDevice::kWidth;
  constexpr int kHeight = platform::GraphicsDevice::kHeight;
  return inside(X1, kWidth) && inside(X2, kWidth) && inside(Y1, kHeight) && inside(Y2, kHeight);
}

View::~View() {
  Forget(this);
}

// A negative coordinate is a distance from the right or bottom edge. The flags remember this,
// because the sign is usually gone once ToAbsolute has added the window's size.
void View::SetAnchorsFromSigns() {
  AnchorX1 = X1 < 0;
  AnchorY1 = Y1 < 0;
  AnchorX2 = X2 < 0;
  AnchorY2 = Y2 < 0;
}

// With a client width of 600, an anchored X1 of -20 becomes 580 for sign 1 and returns to -20 for
// sign -1. The two calls cancel out only if the current window and its size are the same for both.
// Fixed or unanchored views, and calls without a current window, change nothing.
void View::ShiftAnchored(int sign, int& x1, int& y1, int& x2, int& y2) const {
  const Group* window = Windowing().CurrentWindow;
  if (Fixed || Unanchored || !window) return;
  const int width = window->ClientWidth();
  const int height = window->ClientHeight();
  if (AnchorX1) x1 += sign * width;
  if (AnchorX2) x2 += sign * width;
  if (AnchorY1) y1 += sign * height;
  if (AnchorY2) y2 += sign * height;
}

void View::ToAbsolute() {
  ShiftAnchored(1, X1, Y1, X2, Y2);
}

void View::ToRelative() {
  ShiftAnchored(-1, X1, Y1, X2, Y2);
}

void View::SetData(const DataRecord&) {}

void View::GetData(DataRecord&) const {}

void View::MoveBy(int dx, int dy) {
  X1 += dx;
  X2 += dx;
  Y1 += dy;
  Y2 += dy;
  ForEachPart([&](View& part) { part.MoveBy(dx, dy); });
}

// The parts flip without drawing, so the whole control is drawn once, after its own flag has
// changed too. Each part is inverted rather than set, so a part that differed from the control
// still differs afterwards.
void View::ToggleEnabled() {
  ForEachPart([](View& part) { part.FlipEnabledQuietly(); });
  Enabled = !Enabled;
  DrawIfNow();
}

void View::FlipEnabledQuietly() {
  Enabled = !Enabled;
  ForEachPart([](View& part) { part.FlipEnabledQuietly(); });
}

void View::ToggleFixed() {
  Fixed = !Fixed;
  ForEachPart([](View& part) { part.ToggleFixed(); });
}

void View::SetKind(std::uint8_t kind) {
  Kind = kind;
}

// The order matters because ShiftAnchored ignores unanchored views: the way back to relative form
// has to run before the flag is set, and the way to absolute form after it is cleared. In a window
// 600 wide, an anchored X1 of 580 thus becomes -20 on unanchoring.
void View::SetUnanchored(bool flag) {
  if (!Unanchored) ToRelative();
  Unanchored = flag;
  if (!flag) ToAbsolute();
  ForEachPart([flag](View& part) { part.SetUnanchored(flag); });
}

void View::ForEachPart(const std::function<void(View&)>&) {}

void View::Draw() {}

void View::Erase() {
  PointerHidden hidden;
  FillArea(X1 - 1, Y1 - 1, X2 + 1, Y2 + 1, SchemeColor(scheme::kBackground));
}

// A hot key counts only as an extended key, and HotKey 0 means none. A disabled view is hit by
// neither key nor pointer.
bool View::IsHit() {
  if (!Enabled) return false;
  const auto& event = Event();
  if (event.KeyCode != 0 && HotKey != 0 && event.KeyCode == HotKey && event.KeyExtended) {
    return true;
  }
  return event.MouseButtons != 0 && MouseInside(X1, Y1, X2, Y2);
}

// The command is left twice: PendingCommand is what HandleEvent copies when DirectCommand is set,
// while Select fills Command and names this view as its source.
void View::Press() {
  Event().PendingCommand = CommandNo;
  Select();
}

void View::Release() {}

void View::Select() {
  Event().Command = CommandNo;
  Event().CommandSource = this;
}

void View::SetTag(std::uint16_t number) {
  Tag = number;
}

// Coordinates go out as they stand and the anchor flags are not written. Loading derives the flags
// from the signs, so an edge comes back anchored only if it was stored in its negative, relative
// form.
void View::Store(ObjectStream& stream) const {
  stream.PutI16(X1);
  stream.PutI16(Y1);
  stream.PutI16(X2);
  stream.PutI16(Y2);
  stream.PutU16(HotKey);
  stream.PutU16(CommandNo);
  stream.PutBool(Enabled);
  stream.PutBool(Fixed);
  stream.PutBool(Unanchored);
  stream.PutU8(Kind);
  stream.PutU16(Tag);
}

void View::DrawIfNow() {
  if (!Event().DrawNow) return;
  PointerHidden hidden;
  Draw();
}

// ViewList

ViewList::ViewList(ObjectStream& stream) {
  ReadCountedObjects(stream, kMaxListViews, items_);
}

void ViewList::Store(ObjectStream& stream) const {
  WriteCountedObjects(stream, items_);
}

// Null for an index out of range, which CurrentItem passes on for an empty group.
View* ViewList::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

int ViewList::IndexOf(const View* view) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[static_cast<std::size_t>(i)].get() == view) return i;
  }
  return -1;
}

void ViewList::Append(std::unique_ptr<View> view) {
  if (view) items_.push_back(std::move(view));
}

// Ownership passes to the caller, who gets null when the view is not in the list. The pointer is
// moved out before the erase, which would otherwise destroy the view.
std::unique_ptr<View> ViewList::Remove(const View* view) {
  const int index = IndexOf(view);
  if (index < 0) return nullptr;
  auto hit = items_.begin() + index;
  std::unique_ptr<View> taken = std::move(*hit);
  items_.erase(hit);
  return taken;
}

// After a swap the caller receives the old view. If old is not in the list, the caller gets its
// own replacement back, so the result alone does not show that anything was replaced.
std::unique_ptr<View> ViewList::Replace(const View* old, std::unique_ptr<View> replacement) {
  const int index = IndexOf(old);
  if (index < 0 || !replacement) return replacement;
  std::swap(items_[static_cast<std::size_t>(index)], replacement);
  return replacement;
}

// Group

Group::Group(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo)
    : View(x1, y1, x2, y2, hotKey, commandNo) {
  Kind = kContainer;
}

Group::Group(ObjectStream& stream) : View(stream) {
  current_ = stream.GetU16();
  ItemHelp = stream.GetBool();
  // The views are swapped out of the temporary list, which then dies without them. Owner is not in
  // the stream and is set again here, and a stored index beyond the list falls back to 0.
  if (auto list = ReadObjectAs<ViewList>(stream)) children_.Swap(*list);
  for (const auto& child : children_) child->Owner = this;
  if (current_ >= children_.Count()) current_ = 0;
}

int Group::ClientWidth() const {
  const Insets insets = ClientInsets();
  return X2 - X1 - insets.left - insets.right;
}

int Group::ClientHeight() const {
  const Insets insets = ClientInsets();
  return Y2 - Y1 - insets.top - insets.bottom;
}

// A group becomes unanchored whatever the argument, and unlike in View::SetUnanchored its
// coordinates are not converted.
void Group::SetUnanchored(bool) {
  Unanchored = true;
}

void Group::Draw() {
  DrawAll();
}

void Group::Store(ObjectStream& stream) const {
  View::Store(stream);
  stream.PutU16(static_cast<std::uint16_t>(current_));
  stream.PutBool(ItemHelp);
  WriteObject(stream, &children_);
}

// Runs its own loop until button state 1, a waiting key or a quit request. x1 and y1 refer to the
// view's own fields, so the outline moves by changing the view; X2 and Y2 follow only at the end,
// from the size saved at the start.
void DragViewOutline(View& view) {
  int& x1 = view.X1;
  int& y1 = view.Y1;
  auto& device = Device();
  const platform::ClipView vp = device.CurrentClipView();
  const int w = view.X2 - x1;
  const int h = view.Y2 - y1;
  FollowLivePointer();
  auto outline = [&] { device.DrawRect(x1, y1, x1 + w, y1 + h); };

  platform::MouseReset();
  platform::MouseSetPosition(x1 + vp.x1, y1 + vp.y1);
  // The pointer stands for the top left corner, so its range is shortened by the view's size. With
  // a viewport from 0 to 639 and a width of 200 it stops at 439, which keeps the right edge
  // inside.
  platform::MouseSetRange(vp.x1, vp.y1, vp.x2 - w, vp.y2 - h);
  device.SetXorMode(1);
  device.SetDrawColor(15);
  outline();
  // A button still held down would end the loop on its first pass; the pause leaves time to let
  // go.
  platform::WaitMs(200);
  platform::MouseSelectStatus();
  while (!platform::QuitRequested()) {
    PollMouse();
    if (Event().MouseButtons == 1 || KeyIsWaiting()) break;
    const int x = Event().MouseX - vp.x1;
    const int y = Event().MouseY - vp.y1;
    if (x != x1 || y != y1) {
      // In XOR mode drawing the same outline again removes it, so this call must come before x1
      // and y1 change.
      outline();
      x1 = x;
      y1 = y;
      outline();
    }
  }
  outline();
  view.X2 = x1 + w;
  view.Y2 = y1 + h;
  device.SetXorMode(0);
  Event().MouseButtons = 0;
  platform::WaitMs(200);
  platform::MouseReset();
  platform::MouseSetRange(0, 0, Windowing().MaxX, Windowing().MaxY);
  platform::MouseShow();
  platform::MouseSelectStatus();
  DiscardKeys();
}

void Group::DragOutline() {
  // Saved first, because the drag overwrites X1 and Y1 with every movement.
  OldX1 = X1;
  OldY1 = Y1;
  OldX2 = X2;
  OldY2 = Y2;
  DragViewOutline(*this);
}

void Group::SetDataOf(std::uint16_t command, const DataRecord& record) {
  if (View* view = FindByCommand(command)) view->SetData(record);
}

void Group::GetDataOf(std::uint16_t command, DataRecord& record) {
  if (View* view = FindByCommand(command)) view->GetData(record);
}

void Group::Adopt(std::unique_ptr<View> view) {
  if (!view) return;
  View* added = view.get();
  added->Owner = this;
  Children().Append(std::move(view));
  if (!added->Unanchored) {
    // ToAbsolute measures against the current window, so this group has to be it before the new
    // child is converted. It stays the current window afterwards.
    Windowing().CurrentWindow = this;
    added->ToAbsolute();
  }
}

void Group::Insert(std::unique_ptr<View> view) {
  // Taken before the move empties the pointer; the list owns the view from then on.
  View* added = view.get();
  Adopt(std::move(view));
  if (!added || !Event().DrawNow) return;
  if (Windowing().App) Windowing().App->ActivateWindow();
  RefreshViewport();
  {
    PointerHidden hidden;
    added->Draw();
  }
  if (Children().Count() == 1) DrawFocus(added);
}

void Group::MoveChildren(int dx, int dy) {
  for (const auto& child : Children()) {
    if (!child->Fixed && child->Unanchored) child->MoveBy(dx, dy);
  }
}

void Group::ChildrenToRelative() {
  for (const auto& child : Children()) child->ToRelative();
}

void Group::ChildrenToAbsolute() {
  for (const auto& child : Children()) child->ToAbsolute();
}

// Drawn in XOR mode, so a second call on the same view takes the frame away again. Callers must
// keep the calls paired. Static views get no frame.
void Group::DrawFocus(View* view) {
  if (Children().Count() == 0 || !view || view->Kind == kStatic) return;
  auto& device = Device();
  PointerHidden hidden;
  const int color = device.CurrentColor();
  device.SetXorMode(1);
  device.SetDrawColor(SchemeColor(scheme::kBackground));
  device.DrawRect(view->X1 - 2, view->Y1 - 2, view->X2 + 2, view->Y2 + 2);
  device.SetXorMode(0);
  device.SetDrawColor(color);
}

// Indexes wrap round: among three children -1 selects 2 and 3 selects 0. With redrawOld the frame
// of the previous item is removed first, and choosing the current item again does nothing.
void Group::SelectItem(int index, bool redrawOld) {
  int& current = Current();
  if (index >= 0 && index == current && redrawOld) return;
  if (redrawOld) {
    View* old = CurrentItem();
    // The pixel lies on the top edge of the focus frame. Only if it differs from the background is
    // a frame taken to be there; drawing without this test would add one instead of removing it.
    if (old && Device().ReadPixel(old->X2, old->Y1 - 2) != SchemeColor(scheme::kBackground)) {
      DrawFocus(old);
    }
  }
  const int count = Children().Count();
  if (index < 0) index = count - 1;
  if (index > count - 1) index = 0;
  if (count == 0) {
    current = 0;
    return;
  }
  const auto focus = [&](int chosen, View* child) {
    current = chosen;
    skips_ = 0;
    DrawFocus(child);
  };
  View* child = Children().At(index);
  if (child->Kind != kStatic) return focus(index, child);
  if (redrawOld) {
    // For a key, the index rests on the static view so that FocusStep can go on from there. For a
    // click, the index stays and the old item gets its frame back.
    if (Event().KeyCode != 0) {
      current = index;
    } else {
      DrawFocus(CurrentItem());
    }
    return;
  }
  // Static views are passed over, once round the list at most.
  while (++skips_ < count) {
    index = index + 1 > count - 1 ? 0 : index + 1;
    child = Children().At(index);
    if (child->Kind != kStatic) return focus(index, child);
  }
}

View* Group::CurrentItem() {
  return Children().At(Current());
}

// A focused container takes the step itself. Otherwise the index moves until it meets a view that
// is not static, at most once per child: from a button followed by a label and another button, Tab
// passes through index 1 and ends at 2.
void Group::FocusStep(int direction) {
  int made = 0;
  while (View* item = CurrentItem()) {
    // Shift+Tab walks back the way Tab came: both stay inside a focused container.
    if (item->Kind == kContainer) {
      if (auto* container = dynamic_cast<Group*>(item)) {
        if (direction > 0) {
          container->FocusNext();
        } else {
          container->FocusPrev();
        }
        break;
      }
    }
    SelectItem(Current() + direction, true);
    ++made;
    const View* now = CurrentItem();
    if (!now || now->Kind != kStatic || made >= Children().Count()) break;
  }
  skips_ = 0;
}

void Group::FocusNext() {
  FocusStep(1);
}

void Group::FocusPrev() {
  FocusStep(-1);
}

// More than a test: for a view that is partly outside, or fixed, it also switches to the generic
// draw variant, which the caller has to put back. A view wholly inside leaves the variant alone.
// One that is cut off and not fixed passes only while PartialViews is set.
bool Group::CanDraw(View& child) {
  const platform::ClipView& vp = Windowing().Viewport;
  const int w = vp.x2 - vp.x1;
  const int h = vp.y2 - vp.y1;
  if (child.X1 >= 0 && child.X2 <= w && child.Y1 >= 0 && child.Y2 <= h) return true;
  const bool cornerInside = 0 < child.X1 && child.X1 < w && 0 < child.Y1 && child.Y1 < h;
  const bool endBeforeEdges = child.Y2 < h && child.X2 < w;
  if ((cornerInside || endBeforeEdges) && Windowing().PartialViews) {
    SetDrawVariant(DrawVariant::kGeneric);
    return true;
  }
  if (child.Fixed) {
    SetDrawVariant(DrawVariant::kGeneric);
    return true;
  }
  return false;
}

void Group::DrawAll() {
  RefreshViewport();
  Event().PendingCommand = 0;
  const DrawVariant chosen = CurrentDrawVariant();
  PointerHidden hidden;
  auto& children = Children();
  for (int i = 0; i < children.Count(); ++i) {
    View* child = children.At(i);
    Windowing().PartialViews = true;
    if (CanDraw(*child)) child->Draw();
    // CanDraw may have switched the variant for this child; the next one must start from the
    // chosen one.
    SetDrawVariant(chosen);
  }
  Windowing().PartialViews = false;
  Event().RedrawRequest = false;
}

// With ItemHelp the help is for the hit view's command; otherwise it is for the group's own, and
// the group is drawn again afterwards.
void Group::ShowHelp(View* hit) {
  Application* app = Windowing().App;
  if (ItemHelp) {
    if (app && hit) app->Help(hit->CommandNo);
    return;
  }
  HelpHook();
  Event().EndModal = false;
  if (app) app->Help(CommandNo);
  PointerHidden hidden;
  Draw();
}

void Group::HandleKey(std::uint16_t keyCode) {
  auto& event = Event();
  if (event.KeyExtended) {
    switch (keyCode) {
      case key::kUp:
      case key::kLeft:
      case key::kShiftTab:
        FocusPrev();
        break;
      case key::kDown:
      case key::kRight:
        FocusNext();
        break;
      case key::kDel:
        event.CommandSource = CurrentItem();
        event.Command = command::kDelete;
        break;
      case key::kCtrlF1:
        ShowHelp(CurrentItem());
        break;
      default:
        break;
    }
    event.HitView = nullptr;
    if (IsNavigationKey(keyCode)) ConsumeKey();
    return;
  }
  if (keyCode == key::kCtrlC) {
    // What the pointer rests on, as keys have no other place to copy from.
    const auto& w = Windowing();
    OfferToViewAt(w.StepX, w.StepY, [](View& view) { return view.CopyAll(); });
    ConsumeKey();
    return;
  }
  if (keyCode == key::kTab) {
    FocusNext();
    event.HitView = nullptr;
  } else if (keyCode == key::kEnter) {
    // Enter looks one level into a focused container and targets the item selected there.
    View* item = CurrentItem();
    if (item && item->Kind == kContainer) {
      if (auto* container = dynamic_cast<Group*>(item)) item = container->CurrentItem();
    }
    Windowing().PartialViews = false;
    event.HitView = item && item->Enabled && CanDraw(*item) ? item : nullptr;
  }
  // Without a target the key is dropped here, so the search through the children does not see it.
  // With one, KeyCode is still set when the item's Press runs.
  if ((keyCode == key::kTab || keyCode == key::kEnter) && !event.HitView) event.KeyCode = 0;
}

void Group::HandleEvent() {
  auto& event = Event();
  if (Children().Count() > 0) {
    RefreshViewport();
    // Cleared so that a child which is cut off and not fixed cannot be hit.
    Windowing().PartialViews = false;
    event.DirectCommand = false;
    event.HitView = nullptr;
    event.PendingCommand = 0;
    if (KeyIsWaiting()) ReadKey();
    if (event.KeyCode != 0) HandleKey(event.KeyCode);
  }
  if (!event.HitView) {
    for (int i = 0; i < Children().Count(); ++i) {
      View* child = Children().At(i);
      // The first child that is hit wins. An IsHit that sets DirectCommand has already dealt with
      // the event: the search ends and no Press follows.
      if (child->IsHit() && CanDraw(*child)) {
        event.HitView = child;
        break;
      }
      if (event.DirectCommand) break;
    }
  }
  if (event.HitView && !event.DirectCommand) {
    if (event.MouseButtons == 3) {
      ShowHelp(event.HitView);
    } else {
      // Recorded before Press, so that if pressing destroys the view, Forget can still take it off
      // the list.
      event.PressedViews.push_back(event.HitView);
      event.HitView->Press();
    }
  }
  // Must come before DrawAll, which resets PendingCommand to 0.
  if (event.DirectCommand) event.Command = event.PendingCommand;
  if (event.RedrawRequest) DrawAll();
  // Reading the step's key dropped those waiting behind it; a key waiting now was typed
  // after it and makes the next step.
}

// Goes down into containers and toggles each match there. A container's own command number is not
// compared.
void Group::ToggleCommand(std::uint16_t commandNo) {
  for (const auto& child : Children()) {
    auto* container = child->Kind == kContainer ? dynamic_cast<Group*>(child.get()) : nullptr;
    if (container) {
      container->ToggleCommand(commandNo);
    } else if (child->CommandNo == commandNo) {
      child->ToggleEnabled();
    }
  }
}

// Finds the first match among the direct children only; containers are not searched.
View* Group::FindByCommand(std::uint16_t commandNo) {
  for (const auto& child : Children()) {
    if (child->CommandNo == commandNo) return child.get();
  }
  return nullptr;
}

std::unique_ptr<View> Group::ReplaceChild(View* old, std::unique_ptr<View> replacement) {
  if (!replacement || Children().IndexOf(old) < 0) return replacement;
  // MoveBy carries the replacement's parts along to the old position. The far corner is then set
  // directly, so the view takes the old size while its parts keep theirs.
  replacement->MoveBy(old->X1 - replacement->X1, old->Y1 - replacement->Y1);
  replacement->X2 = old->X2;
  replacement->Y2 = old->Y2;
  // Toggled rather than assigned, so that the parts' flags flip as well.
  if (replacement->Fixed != old->Fixed) replacement->ToggleFixed();
  // A notebook's children belong to its shown page.
  replacement->Owner = old->Owner;
  std::unique_ptr<View> taken = Children().Replace(old, std::move(replacement));
  taken->Owner = nullptr;
  return taken;
}

void Group::HelpHook() {}

}  // namespace vdx::toolkit
