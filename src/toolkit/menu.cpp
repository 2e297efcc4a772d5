/*
 * Builds pull-down menus from chains of items, which may own submenus, and runs them until the
 * user decides. Press on a MenuButton opens the list through PopUp, which places and draws the
 * items, confines the pointer and hands over to Track; Track calls PopUp again for a submenu. The
 * outcome travels in Event's PendingCommand, with kMenuNoChoice standing for a list left without a
 * choice. IsHit also lets an item's hot key work while the menu is closed. PopUp puts back the
 * screen behind the list afterwards, except after help.
 */
#include "menu.h"

#include <algorithm>
#include <vector>

#include "application.h"
#include "chain.h"
#include "formula/text.h"
#include "input.h"
#include "platform/graphics_device.h"
#include "platform/services.h"
#include "toolkit_state.h"

namespace vdx::toolkit {

namespace {

using platform::Device;

// Items in one list and the nesting of submenus a stream may hold; far more than a screen
// shows.
constexpr int kMaxItems = 256;
constexpr int kRowHeight = 15;
constexpr char kItemMark = static_cast<char>(254);

template <class F>
void ForItems(MenuItem* first, F f) {
  // Visits one level and leaves submenus out. The link is read after f returns, so f must not
  // destroy its item.
  for (MenuItem* item = first; item; item = item->NextItem.get()) f(*item);
}

// Depth first: a submenu's items before the item that owns it, then the following items.
MenuItem* FindHotItem(MenuItem* first, std::uint16_t key) {
  for (MenuItem* item = first; item; item = item->NextItem.get()) {
    // A disabled item cannot match itself, yet its submenu is still searched.
    if (MenuItem* inner = FindHotItem(item->Submenu.get(), key)) return inner;
    if (item->Enabled && item->HotKey == key) return item;
  }
  return nullptr;
}

void StoreChain(const MenuItem* first, ObjectStream& stream);

void StoreItem(const MenuItem& item, ObjectStream& stream) {
  // The qualified call writes just the button part. MenuItem's own Store would write the whole
  // chain and come back here without end.
  item.Button::Store(stream);
  stream.PutLink(item.Submenu != nullptr);
  if (item.Submenu) StoreChain(item.Submenu.get(), stream);
  stream.PutLink(item.NextItem != nullptr);
}

void StoreChain(const MenuItem* first, ObjectStream& stream) {
  for (const MenuItem* item = first; item; item = item->NextItem.get()) StoreItem(*item, stream);
}

}  // namespace

// MenuItem

MenuItem::MenuItem(std::string_view text, std::uint16_t hotKey, std::uint16_t commandNo,
                   std::unique_ptr<MenuItem> next)
    : Button(0, 0, 0, 0, hotKey, commandNo, text), NextItem(std::move(next)) {
  Align = 0;
}

MenuItem::MenuItem(ObjectStream& stream, SingleTag) : Button(stream) {
  if (!stream.GetLink() || !stream.Ok()) return;
  // Enter can refuse a further nesting level, and then the item stays without a submenu. Leave
  // belongs to a successful Enter only.
  if (!stream.Enter()) return;
  Submenu = std::make_unique<MenuItem>(stream);
  stream.Leave();
}

MenuItem::MenuItem(ObjectStream& stream) : MenuItem(stream, SingleTag{}) {
  ReadChainAfter(stream, *this, &MenuItem::NextItem, kMaxItems,
                 [&] { return std::unique_ptr<MenuItem>(new MenuItem(stream, SingleTag{})); });
}

MenuItem::~MenuItem() {
  FreeChain(NextItem, &MenuItem::NextItem);
}

void MenuItem::Store(ObjectStream& stream) const {
  StoreChain(this, stream);
}

std::unique_ptr<MenuItem> NewItem(std::string_view text, std::uint16_t hotKey,
                                  std::uint16_t commandNo, std::unique_ptr<MenuItem> next) {
  // The mark becomes part of Text, so the width PopUp measures includes it.
  return std::make_unique<MenuItem>(std::string(1, kItemMark) + std::string(text), hotKey,
                                    commandNo, std::move(next));
}

// MenuButton

MenuButton::MenuButton(int x1, int y1, int x2, int y2, std::uint16_t hotKey,
                       std::uint16_t commandNo, std::string_view text,
                       std::unique_ptr<MenuItem> items)
    : Button(x1, y1, x2, y2, hotKey, commandNo, text), Items(std::move(items)) {
  // An x2 of 0 asks for a width that fits the text: four characters at x1 10 end at 10 + 32 + 5 =
  // 47.
  if (x2 == 0) X2 = x1 + 8 * static_cast<int>(Text.size()) + 5;
}

MenuButton::MenuButton(ObjectStream& stream) : Button(stream) {
  if (stream.GetLink() && stream.Ok()) Items = std::make_unique<MenuItem>(stream);
}

void MenuButton::Store(ObjectStream& stream) const {
  Button::Store(stream);
  stream.PutLink(Items != nullptr);
  if (Items) Items->Store(stream);
}

bool MenuButton::IsHit() {
  auto& event = Event();
  const bool hit = View::IsHit();
  event.PendingCommand = 0;
  // KeyCode 0 is ruled out before the search, since it would match items whose HotKey is 0.
  if (hit || !event.KeyExtended || event.KeyCode == 0) return hit;
  MenuItem* item = FindHotItem(Items.get(), event.KeyCode);
  if (!item) return false;
  event.PendingCommand = item->CommandNo;
  event.DirectCommand = true;
  return true;
}

void MenuButton::Press() {
  Button::Press();
  {
    // The inner scope limits the enlarged viewport to the time the list is open.
    ViewportKept kept;
    ExtendViewportToScreenEdges();
    if (Items) PopUp(Items.get(), X1, Y2);
  }
  // Set last, so the button is named as the source whatever happened in the list.
  Event().CommandSource = this;
}

void MenuButton::AppendItem(std::unique_ptr<MenuItem> item) {
  if (!item) return;
  if (!Items) {
    Items = std::move(item);
    return;
  }
  MenuItem* last = Items.get();
  while (last->NextItem) last = last->NextItem.get();
  last->NextItem = std::move(item);
}

void MenuButton::RemoveItem(std::string_view text) {
  const formula::Text255 wanted = formula::RemoveBlanks(text);
  // Walking the links instead of the items treats the head like any other item. The rest of the
  // chain is moved out of the taken item before that is destroyed, so just the item and its
  // submenu go.
  for (std::unique_ptr<MenuItem>* link = &Items; *link; link = &(*link)->NextItem) {
    if (formula::RemoveBlanks((*link)->Text) == wanted) {
      std::unique_ptr<MenuItem> taken = std::move(*link);
      *link = std::move(taken->NextItem);
      return;
    }
  }
}

void MenuButton::PopUp(MenuItem* list, int x, int y) {
  auto& device = Device();
  auto& event = Event();
  const platform::ClipView vp = device.CurrentClipView();
  device.SetFont(0, 0, 1);
  int n = 0;
  int widest = 0;
  ForItems(list, [&](MenuItem& item) {
    ++n;
    widest = std::max(widest, device.TextPixelWidth(item.Text));
  });
  const int bottom = y + kRowHeight * n + kRowHeight;
  const int right = x + widest + 15;
  const int height = vp.y2 - vp.y1 - 1;
  const int width = vp.x2 - vp.x1 - 1;
  // A list that would not fit is not opened at all, and Track does not run. Four rows at y 20 need
  // a bottom of 20 + 60 + 15 = 95.
  if (height < 0 || bottom >= height || width < 0 || right >= width) return;

  std::vector<std::uint8_t> behind;
  const bool saved = SaveScreenRect(x, y, right, bottom, behind);
  int k = 0;
  ForItems(list, [&](MenuItem& item) {
    ++k;
    item.X1 = x;
    // k starts at 1, so the first item covers y + 1 to y + 14 and the second y + 16 to y + 29.
    item.Y1 = y + kRowHeight * k - 14;
    item.X2 = x + widest + 8;
    item.Y2 = y + kRowHeight * k - 1;
    if (item.Fixed != Fixed) item.ToggleFixed();
    item.Draw();
  });
  // The list takes the pointer until a choice is made.
  FollowLivePointer();
  // The mouse calls take screen coordinates, whereas the items lie in the viewport, hence the
  // added vp.x1 and vp.y1.
  platform::MouseSetRange(x + vp.x1 + 2, y + vp.y1 + 2, x + widest + vp.x1 + 6,
                          y + kRowHeight * n + vp.y1 - 2);
  platform::MouseSetPosition(x + vp.x1, y + vp.y1);
  platform::MouseSelectStatus();
  platform::WaitMs(200);

  Track(list);

  if (event.PendingCommand != command::kMenuHelpShown) {
    if (saved) {
      PointerHidden hidden;
      device.RestoreRect(x, y, behind, 0);
    } else {
      // Without a saved image everything is redrawn, after which the viewport and the toolkit's
      // copy are set again for the caller.
      RedrawAllKeepingCommands();
      device.SetClipView(vp.x1, vp.y1, vp.x2, vp.y2, vp.clip);
      RefreshViewport();
    }
  }
  // The help marker ends here, so an enclosing list sees an ordinary kMenuNoChoice and restores
  // its own background.
  if (event.PendingCommand == command::kMenuHelpShown) {
    event.PendingCommand = event.Command = command::kMenuNoChoice;
  }
  platform::MouseSetRange(0, 0, Windowing().MaxX, Windowing().MaxY);
  platform::MouseShow();
  platform::MouseSelectStatus();
}

void MenuButton::Track(MenuItem* list) {
  auto& event = Event();
  const platform::ClipView vp = Device().CurrentClipView();
  // Whatever key or command opened the list must not count as a choice in it.
  event.KeyCode = 0;
  event.PendingCommand = 0;
  // Naming no window drops the wheel's notches while the list waits.
  const WheelScope noWheel(nullptr);
  while (true) {
    PollForInput();
    if (event.MouseButtons != 0) break;
    if (KeyIsWaiting()) {
      ReadKey();
      break;
    }
    if (platform::QuitRequested()) break;
  }
  // From screen to viewport coordinates, in which PopUp placed the items.
  event.MouseX -= vp.x1;
  event.MouseY -= vp.y1;
  const bool left = event.MouseButtons == 1;
  if (left || event.KeyCode != 0) {
    if (!left) event.MouseButtons = 0;
    // Ends at the first command. For an item with a submenu, the nested Track clears
    // PendingCommand and leaves its own outcome there, which also stops this loop.
    for (MenuItem* item = list; item && event.PendingCommand == 0; item = item->NextItem.get()) {
      if (!item->IsHit()) continue;
      item->Press();
      if (item->Submenu) PopUp(item->Submenu.get(), item->X2 + 2, item->Y1);
      item->Release();
    }
  } else if (event.MouseButtons == 2) {
    // PollMouse overwrites the position, so the place of the press is kept. Help appears only if
    // the right button is still down after 300 ms.
    const int x = event.MouseX;
    const int y = event.MouseY;
    platform::WaitMs(300);
    PollMouse();
    platform::MouseSetRange(0, 0, Windowing().MaxX, Windowing().MaxY);
    platform::MouseShow();
    platform::MouseSelectStatus();
    if (event.MouseButtons & 2) {
      event.MouseX = x;
      event.MouseY = y;
      event.MouseButtons = 1;
      MenuItem* under = nullptr;
      ForItems(list, [&](MenuItem& item) {
        if (!under && MouseInside(item.X1, item.Y1, item.X2, item.Y2)) under = &item;
      });
      if (under) {
        if (Application* app = Windowing().App) app->Help(under->CommandNo);
        event.PendingCommand = command::kMenuHelpShown;
      }
    }
  }
  // Covers a click beside the items, an unknown key, a short right click and a quit request alike.
  if (event.PendingCommand == 0) event.PendingCommand = event.Command = command::kMenuNoChoice;
  platform::WaitMs(100);
}

}  // namespace vdx::toolkit
