/*
 * A notebook is a group with a chain of pages, of which one is shown, each with a tab button along
 * the top edge. Children and Current lead to the shown page, so the inherited group code draws and
 * presses that page's views without knowing about pages. Input on the tabs goes through Press to
 * ShowPage, other input to HandlePageStep. shown_ and TabShown belong together: wherever the page
 * changes, the tab has to change too.
 */
#include "notebook.h"

#include <optional>

#include "chain.h"
#include "draw_helpers.h"
#include "input.h"
#include "platform/graphics_device.h"
#include "platform/services.h"
#include "toolkit_state.h"

namespace vdx::toolkit {

namespace {
// A notebook with more pages than any screen shows tabs for is not ours.
constexpr int kMaxPages = 64;
}  // namespace

// NotebookPage

NotebookPage::NotebookPage(int x1, int y1, int x2, int y2, std::unique_ptr<Button> tab)
    : Group(x1, y1, x2, y2, tab->HotKey, tab->CommandNo), Tab(std::move(tab)) {}

NotebookPage::NotebookPage(ObjectStream& stream, SingleTag) : Group(stream) {
  Tab = std::make_unique<Button>(stream);
}

NotebookPage::NotebookPage(ObjectStream& stream) : NotebookPage(stream, SingleTag{}) {
  ReadChainAfter(stream, *this, &NotebookPage::NextPage, kMaxPages, [&] {
    return std::unique_ptr<NotebookPage>(new NotebookPage(stream, SingleTag{}));
  });
}

NotebookPage::~NotebookPage() {
  FreeChain(NextPage, &NotebookPage::NextPage);
}

// Group::Store is named outright because a virtual call would come back here and write the rest of
// the chain again for each page.
void NotebookPage::Store(ObjectStream& stream) const {
  for (const NotebookPage* page = this; page; page = page->NextPage.get()) {
    page->Group::Store(stream);
    page->Tab->Store(stream);
    stream.PutLink(page->NextPage != nullptr);
  }
}

// Notebook

Notebook::Notebook(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo)
    : Group(x1, y1, x2, y2, hotKey, commandNo) {}

Notebook::Notebook(ObjectStream& stream) : Group(stream) {
  if (stream.GetLink()) FirstPage = std::make_unique<NotebookPage>(stream);
  const int shown = stream.GetU16();
  int index = 0;
  // The first page is taken as a fallback and replaced when the stored index comes up. With shown
  // 2 and four pages, page 0 is taken, then page 2; with shown 9, page 0 stays. Owner is not in
  // the stream, so it is set here.
  ForPages([&](NotebookPage& page) {
    page.Owner = this;
    if (index++ == shown || !shown_) {
      shown_ = &page;
      TabShown = page.Tab.get();
    }
  });
  ForPages([this](NotebookPage& page) { page.Tab->Pressed = &page == shown_ ? 1 : 0; });
}

void Notebook::Store(ObjectStream& stream) const {
  Group::Store(stream);
  stream.PutLink(FirstPage != nullptr);
  if (FirstPage) FirstPage->Store(stream);
  int index = 0, shown = 0;
  ForPages([&](NotebookPage& page) {
    if (&page == shown_) shown = index;
    ++index;
  });
  stream.PutU16(static_cast<std::uint16_t>(shown));
}

// Code that works through Children reaches only the shown page's views; the notebook's own list
// serves while there are no pages.
ViewList& Notebook::Children() {
  return shown_ ? shown_->Children() : Group::Children();
}

int& Notebook::Current() {
  return shown_ ? shown_->Current() : Group::Current();
}

void Notebook::AddPage(std::string_view title, std::uint16_t hotKey, std::uint16_t command) {
  NotebookPage* last = nullptr;
  ForPages([&](NotebookPage& page) { last = &page; });
  // With X1 10, a first title of 4 characters gives a tab from 10 to 46, and the next tab starts
  // at 48. The tab ends at Y1 + 14, one row above the page's frame.
  const int x = last ? last->Tab->X2 + 2 : X1;
  auto tab = std::make_unique<Button>(x, Y1, x + 8 * static_cast<int>(title.size()) + 4, Y1 + 14,
                                      hotKey, command, title);
  tab->Fixed = true;
  auto page = std::make_unique<NotebookPage>(X1, Y1, X2, Y2, std::move(tab));
  page->Owner = this;
  NotebookPage* added = page.get();
  if (last) {
    last->NextPage = std::move(page);
  } else {
    FirstPage = std::move(page);
  }
  if (!shown_) {
    shown_ = added;
    TabShown = added->Tab.get();
    TabShown->Pressed = 1;
  }
}

NotebookPage* Notebook::FindPage(std::uint16_t command) {
  NotebookPage* found = nullptr;
  ForPages([&](NotebookPage& page) {
    if (!found && page.CommandNo == command) found = &page;
  });
  return found;
}

void Notebook::InsertIntoPage(std::unique_ptr<View> view, std::uint16_t pageCommand) {
  NotebookPage* page = FindPage(pageCommand);
  if (!page || !view) return;
  // The view comes with coordinates relative to the page's inside. At (0, 0) in a notebook at (10,
  // 20) it moves to (11, 36), just within the frame that starts at row 35.
  view->MoveBy(X1 + 1, Y1 + 16);
  view->ToggleFixed();
  page->Insert(std::move(view));
}

void Notebook::ShowPage(std::uint16_t command) {
  // Shown from a command's handling, the page leaves that command in place; otherwise the
  // tab sends its own.
  std::optional<CommandsKept> kept;
  if (Event().Command != 0) kept.emplace();
  // The old tab is released before the search. If no page matches, shown_ is unchanged and its tab
  // is pressed again below.
  if (TabShown) TabShown->Release();
  NotebookPage* page = nullptr;
  if (command == command::kTabUnderPointer) {
    ForPages([&](NotebookPage& p) {
      if (!page && p.Tab->IsHit()) page = &p;
    });
  } else {
    page = FindPage(command);
  }
  if (page) shown_ = page;
  if (shown_) {
    TabShown = shown_->Tab.get();
    if (!TabShown->Pressed) TabShown->Press();
  }
  PointerHidden hidden;
  Draw();
}

void Notebook::SetDataOfPage(std::uint16_t pageCommand, std::uint16_t command,
                             const DataRecord& record) {
  if (NotebookPage* page = FindPage(pageCommand)) page->SetDataOf(command, record);
}

void Notebook::GetDataOfPage(std::uint16_t pageCommand, std::uint16_t command, DataRecord& record) {
  if (NotebookPage* page = FindPage(pageCommand)) page->GetDataOf(command, record);
}

void Notebook::ToggleCommand(std::uint16_t command) {
  // Goes over the pages themselves, since Children would reach only the shown one and leave the
  // command unchanged on hidden pages.
  ForPages([command](NotebookPage& page) { page.ToggleCommand(command); });
}

void Notebook::Draw() {
  PointerHidden hidden;
  CurrentBox3D(X1, Y1 + 15, X2, Y2, false, 1, SchemeColor(scheme::kNotebookBkg));
  ForPages([](NotebookPage& page) { page.Tab->Draw(); });
  DrawAll();
  SelectItem(Current(), false);
}

void Notebook::FocusInOwner() {
  if (!Owner) return;
  const int index = Owner->Children().IndexOf(this);
  if (index >= 0) Owner->SelectItem(index, true);
}

void Notebook::HandlePageStep() {
  auto& event = Event();
  // The notebook itself was hit: only the page's own views may be pressed now.
  event.HitView = nullptr;
  Group::HandleEvent();
  if (!event.HitView) return;
  const int index = Children().IndexOf(event.HitView);
  if (index >= 0) SelectItem(index, true);
}

// For an extended key this does more than test. A tab's hotkey returns true, so that Press can
// show the page; with another key the shown page's views get their turn right here, and the result
// is false even if one of them was pressed. A disabled notebook ignores such keys.
bool Notebook::IsHit() {
  auto& event = Event();
  if (!event.KeyExtended || event.KeyCode == 0) return View::IsHit();
  if (!Enabled) return false;
  bool tabHit = false;
  ForPages([&](NotebookPage& page) {
    tabHit = tabHit || (page.Tab->Enabled && page.Tab->HotKey == event.KeyCode);
  });
  if (tabHit) return true;
  HandlePageStep();
  // The page pressed what its hotkey named; the surrounding group must not press it again.
  if (event.HitView) {
    event.HitView = nullptr;
    ConsumeKey();
  }
  return false;
}

void Notebook::Press() {
  PollMouse();
  auto& event = Event();
  const platform::ClipView vp = platform::Device().CurrentClipView();
  event.MouseX -= vp.x1;
  event.MouseY -= vp.y1;
  if (!MouseInside(X1, Y1, X2, Y1 + 15) && !event.KeyExtended) {
    // The poll above may find the button already up; without a key the event is marked as a left
    // click again, so the page's views can still be hit.
    if (event.KeyCode == 0) event.MouseButtons = 1;
    FocusInOwner();
    HandlePageStep();
    return;
  }
  // Reached by a click on the tab strip or an extended key; the tabs' own hit tests then find the
  // page.
  ShowPage(command::kTabUnderPointer);
  platform::WaitMs(50);
  FocusInOwner();
}

}  // namespace vdx::toolkit
