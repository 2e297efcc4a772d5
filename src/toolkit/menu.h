#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "controls.h"

namespace vdx::toolkit {

// One entry of a pull-down list, owning its submenu and the entries after it. Invariants:
// both chains are finite and owned link by link; the bounds are set each time the list
// opens.
class MenuItem : public Button {
 public:
  MenuItem(std::string_view text, std::uint16_t hotKey, std::uint16_t commandNo,
           std::unique_ptr<MenuItem> next);
  // Reads this item with its submenu and the items that follow it.
  explicit MenuItem(ObjectStream& stream);
  ~MenuItem() override;

  std::uint16_t TypeId() const override { return type_id::kMenuItem; }
  // Clears the pressed state; the list is put away before anyone sees it.
  void Release() override { Pressed = 0; }
  void Store(ObjectStream& stream) const override;

  std::unique_ptr<MenuItem> Submenu;
  std::unique_ptr<MenuItem> NextItem;

 private:
  struct SingleTag {};
  MenuItem(ObjectStream& stream, SingleTag);
};

// An item of the text "■" + text, left aligned, in front of next: lists are built by nesting
// calls, the last item first.
std::unique_ptr<MenuItem> NewItem(std::string_view text, std::uint16_t hotKey,
                                  std::uint16_t commandNo, std::unique_ptr<MenuItem> next);

// A button that pops up its item list below itself. Its items' hotkeys choose them while the
// menu is closed, even while the button is disabled. Invariant: the list exists on the
// screen only during Press.
class MenuButton : public Button {
 public:
  // x2 0: the width of the text.
  MenuButton(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo,
             std::string_view text, std::unique_ptr<MenuItem> items);
  explicit MenuButton(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kMenuButton; }
  bool IsHit() override;
  void Press() override;
  void Store(ObjectStream& stream) const override;
  virtual void AppendItem(std::unique_ptr<MenuItem> item);
  // The first item whose text equals text, both without blanks, is taken out.
  virtual void RemoveItem(std::string_view text);
  // Shows the list at (x, y) of the viewport and tracks one choice; a list that does not
  // fit is not shown.
  virtual void PopUp(MenuItem* list, int x, int y);
  virtual void Track(MenuItem* list);

  std::unique_ptr<MenuItem> Items;
};

}  // namespace vdx::toolkit
