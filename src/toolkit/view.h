#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "event.h"
#include "stream.h"

namespace vdx::toolkit {

// The value a view exchanges with SetData and GetData; a view ignores a record of another
// alternative than its own.
using DataRecord = std::variant<std::monostate, std::uint8_t, std::uint16_t, double, std::string>;

enum ViewKind : std::uint8_t { kSelectable = 0, kContainer = 1, kStatic = 2 };

// A rectangle of the screen with a hotkey, a command and state flags. Invariants: bounds are
// relative to the client area of the containing window (windows: the screen); the anchor
// flags record which coordinates were negative when the view was made; a destroyed view is
// in no pointer of Event.
class View : public Streamable {
 public:
  View(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo);
  explicit View(ObjectStream& stream);
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  std::uint16_t TypeId() const override { return type_id::kView; }

  virtual void ToAbsolute();
  virtual void ToRelative();
  virtual void SetData(const DataRecord& record);
  virtual void GetData(DataRecord& record) const;
  // Moving, enabling, fixing and anchoring a view carry over to its parts.
  virtual void MoveBy(int dx, int dy);
  virtual void ToggleEnabled();
  virtual void ToggleFixed();
  virtual void SetKind(std::uint8_t kind);
  virtual void SetUnanchored(bool flag);
  // Base: draws nothing, so a plain view read from a stream stays harmless.
  virtual void Draw();
  virtual void Erase();
  virtual bool IsHit();
  virtual void Press();
  virtual void Release();
  virtual void Select();
  virtual void SetTag(std::uint16_t number);
  void Store(ObjectStream& stream) const override;
  // Scrolls by the mouse wheel's notches (positive: down); false for a view that does not
  // scroll, whose owner may.
  virtual bool TurnWheel(int /*notches*/) { return false; }
  // Puts all its text on the clipboard (Ctrl+C); false for a view without text to copy.
  virtual bool CopyAll() { return false; }

  // Draws when DrawNow is set, with the pointer hidden.
  void DrawIfNow();

  int X1, Y1, X2, Y2;
  std::uint16_t HotKey;
  std::uint16_t CommandNo;
  std::uint16_t Tag;
  bool Enabled = true;
  bool Fixed = false;
  bool Unanchored = true;
  bool AnchorX1 = false, AnchorY1 = false, AnchorX2 = false, AnchorY2 = false;
  std::uint8_t Kind = kSelectable;
  // The group the view was inserted into; not owning.
  Group* Owner = nullptr;

 protected:
  // Moves bounds by the current window's client size where the anchor flags say so: sign 1
  // to absolute coordinates, -1 back.
  void ShiftAnchored(int sign, int& x1, int& y1, int& x2, int& y2) const;
  // The views a composite control is made of, each visited once; a plain view has none.
  virtual void ForEachPart(const std::function<void(View&)>& visit);

 private:
  // This view and its parts toggled without drawing.
  void FlipEnabledQuietly();
  void SetAnchorsFromSigns();
  // Every corner on the screen or just beside it, a negative coordinate counted from the
  // far edge.
  bool OnScreen() const;
};

// Lets the user drag the view's outline inside the viewport; the view takes the dropped
// place.
void DragViewOutline(View& view);

// A group's children in focus order; owns them. Index errors are silent: an index outside
// 0..Count() - 1 yields no view.
class ViewList : public Streamable {
 public:
  ViewList() = default;
  explicit ViewList(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kViewList; }
  void Store(ObjectStream& stream) const override;

  int Count() const { return static_cast<int>(items_.size()); }
  View* At(int index) const;
  // -1 when the view is not in the list.
  int IndexOf(const View* view) const;
  void Append(std::unique_ptr<View> view);
  // Hands the view over to the caller; nullptr when it is not in the list.
  std::unique_ptr<View> Remove(const View* view);
  // Puts replacement at old's index and hands old over; when old is not in the list, the
  // list stays as it was and replacement comes back.
  std::unique_ptr<View> Replace(const View* old, std::unique_ptr<View> replacement);
  void Clear() { items_.clear(); }
  void Swap(ViewList& other) { items_.swap(other.items_); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::unique_ptr<View>> items_;
};

// A view that owns child views, keeps one of them current (shown by the focus rectangle)
// and routes an input step to the child that was hit. Invariant: Current() names a child
// or is 0.
class Group : public View {
 public:
  Group(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo);
  explicit Group(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kGroup; }
  void SetUnanchored(bool flag) override;
  void Draw() override;
  void Store(ObjectStream& stream) const override;

  virtual void DragOutline();
  virtual void SetDataOf(std::uint16_t command, const DataRecord& record);
  virtual void GetDataOf(std::uint16_t command, DataRecord& record);
  virtual void Insert(std::unique_ptr<View> view);
  virtual void MoveChildren(int dx, int dy);
  virtual void ChildrenToRelative();
  virtual void ChildrenToAbsolute();
  virtual void DrawFocus(View* view);
  virtual void SelectItem(int index, bool redrawOld);
  virtual View* CurrentItem();
  virtual void FocusNext();
  virtual void FocusPrev();
  virtual bool CanDraw(View& child);
  virtual void DrawAll();
  virtual void HandleKey(std::uint16_t key);
  virtual void HandleEvent();
  virtual void ToggleCommand(std::uint16_t command);
  virtual View* FindByCommand(std::uint16_t command);
  // Replaces a child in place: the replacement takes old's index in the focus order (and so
  // the focus when old had it), its owner, its bounds (moved there by MoveBy, then X2 and Y2
  // set) and its Fixed state. Hands old over to the caller; when old is no child, or
  // replacement is null, nothing changes and replacement comes back. Draws nothing.
  virtual std::unique_ptr<View> ReplaceChild(View* old, std::unique_ptr<View> replacement);
  virtual void HelpHook();
  // The distance of the client area from the bounds; what anchoring counts from.
  virtual Insets ClientInsets() const { return {}; }
  // The client area's size: the bounds less the insets.
  int ClientWidth() const;
  int ClientHeight() const;

  // The list the group's operations act on (a notebook: its shown page's).
  virtual ViewList& Children() { return children_; }
  virtual int& Current() { return current_; }
  const ViewList& OwnChildren() const { return children_; }

  bool ItemHelp = true;
  // The bounds before the last DragOutline.
  int OldX1 = 0, OldY1 = 0, OldX2 = 0, OldY2 = 0;

 protected:
  // Appends and anchors, without drawing.
  void Adopt(std::unique_ptr<View> view);
  void ShowHelp(View* hit);

 private:
  void FocusStep(int direction);

  ViewList children_;
  int current_ = 0;
  int skips_ = 0;
};

}  // namespace vdx::toolkit
