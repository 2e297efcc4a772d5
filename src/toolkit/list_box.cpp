/*
 * Keeps a scrollable list of text entries as an owned chain of nodes and lets the user mark them
 * by mouse or keyboard. Press offers a click to the scroll controls first and then to ClickEntry;
 * Enter starts a key loop that passes its choice through ClickEntry too. VOffset and TopNode
 * describe the same scroll position, so code that changes one has to bring the other along. After
 * a change to the chain, Recount runs before UpdateRanges, which works from Count. NewNode and
 * NextMarked share one toolkit-wide counter, which is why SetList and AddNodes reset it.
 */
#include "list_box.h"

#include <algorithm>
#include <cmath>

#include "chain.h"
#include "draw_helpers.h"
#include "editor.h"
#include "input.h"
#include "platform/graphics_device.h"
#include "platform/keys.h"
#include "platform/services.h"
#include "toolkit_state.h"

namespace vdx::toolkit {

namespace {

using platform::Device;
namespace key = platform::key;

// Count is a 16-bit field: a longer stored list is not ours.
constexpr int kMaxNodes = 65535;

// Narrows the viewport to the list's text area for as long as it lives.
class EntryViewport {
 public:
  // The right edge stops 5 short of innerX2 and not beyond the saved viewport: with saved.x1 100
  // and innerX2 80 it is 175, or saved.x2 if that is smaller. The outer max calls keep a tiny view
  // from giving an inverted rectangle.
  EntryViewport(int innerX2, int innerY2, bool endAtBottom) {
    const platform::ClipView& saved = kept_.Saved();
    const int x2 = std::min(saved.x1 + innerX2 - 5, saved.x2);
    const int y2 = endAtBottom ? std::min(saved.y1 + innerY2, saved.y2) : saved.y2;
    Device().SetClipView(saved.x1, saved.y1, std::max(x2, saved.x1), std::max(y2, saved.y1), true);
  }

 private:
  ViewportKept kept_;
};

}  // namespace

// StringNode

StringNode::StringNode(std::string_view text, std::unique_ptr<StringNode> next)
    : Text(CutText(text)), Next(std::move(next)) {}

// Reads one node without the link flag that Store writes after the mark. Any nonzero mark byte
// becomes 1.
StringNode::StringNode(ObjectStream& stream, SingleTag) {
  Text = stream.GetCountedText();
  Marked = stream.GetU8() != 0 ? 1 : 0;
}

StringNode::StringNode(ObjectStream& stream) : StringNode(stream, SingleTag{}) {
  // The tagged constructor is private, so make_unique could not call it; hence the plain new.
  ReadChainAfter(stream, *this, &StringNode::Next, kMaxNodes,
                 [&] { return std::unique_ptr<StringNode>(new StringNode(stream, SingleTag{})); });
}

StringNode::~StringNode() {
  // Left to the unique_ptr, Next would be destroyed recursively, one nested destructor call per
  // node, which a long list could turn into a stack overflow.
  FreeChain(Next, &StringNode::Next);
}

void StringNode::Store(ObjectStream& stream) const {
  // Writes the whole chain from here in a loop. Two nodes give text, mark, true, text, mark,
  // false.
  for (const StringNode* node = this; node; node = node->Next.get()) {
    stream.PutCountedText(node->Text);
    stream.PutU8(node->Marked);
    stream.PutLink(node->Next != nullptr);
  }
}

StringNode* StringNode::FindText(std::string_view text) {
  for (StringNode* node = this; node; node = node->Next.get()) {
    if (node->Text == text) return node;
  }
  return nullptr;
}

std::unique_ptr<StringNode> NewNode(std::string_view text, std::unique_ptr<StringNode> next) {
  // NextMarked uses this same counter as its resume position, so creating nodes in the middle of
  // such a walk shifts it.
  ++Windowing().NodeCounter;
  return std::make_unique<StringNode>(text, std::move(next));
}

std::unique_ptr<StringNode> NewStringList(std::span<const std::string> texts, int first, int last,
                                          std::size_t maxLength) {
  std::unique_ptr<StringNode> list;
  // Clamping both ends drops indices outside the array: five texts with first -1 and last 9 give
  // entries 0 to 4. Building from the back lets a new node take the finished tail as its Next; an
  // empty range returns null.
  const int end = std::min(last, static_cast<int>(texts.size()) - 1);
  for (int i = end; i >= std::max(first, 0); --i) {
    const std::string& text = texts[static_cast<std::size_t>(i)];
    list = NewNode(std::string_view(text).substr(0, maxLength), std::move(list));
  }
  return list;
}

int NodeCounter() {
  return Windowing().NodeCounter;
}

void ResetNodeCounter() {
  Windowing().NodeCounter = 0;
}

// ListBox

ListBox::ListBox(int x1, int y1, int x2, int y2, std::uint16_t commandNo, bool multiSelect,
                 bool allowDuplicates, std::uint8_t barFlags, std::uint8_t arrowFlags,
                 std::unique_ptr<StringNode> list)
    : Scroller(x1, y1, x2, y2, 0, commandNo, barFlags, arrowFlags),
      FirstNode(std::move(list)),
      MultiSelect(multiSelect),
      AllowDuplicates(allowDuplicates) {
  TopNode = FirstNode.get();
  // The first node survives RemoveDuplicates, so TopNode, set just before, stays valid.
  if (!AllowDuplicates) RemoveDuplicates();
  Recount();
  UpdateRanges(false);
  ResetNodeCounter();
}

ListBox::ListBox(ObjectStream& stream) : Scroller(stream) {
  if (stream.GetLink()) FirstNode = std::make_unique<StringNode>(stream);
  Count = stream.GetU16();
  MultiSelect = stream.GetBool();
  AllowDuplicates = stream.GetBool();
  int nodes = 0;
  for (const StringNode* n = FirstNode.get(); n; n = n->Next.get()) ++nodes;
  // The stored count has to match the nodes actually read; otherwise the stream is marked as
  // failed.
  if (nodes != Count) stream.Fail();
  TopNode = NodeAt(VOffset);
}

void ListBox::Recount() {
  Count = 0;
  for (const StringNode* n = FirstNode.get(); n; n = n->Next.get()) ++Count;
}

StringNode* ListBox::NodeAt(int position) const {
  StringNode* node = FirstNode.get();
  // Stops at the last node, so position 5 in a list of three gives the third, and a negative
  // position gives the first.
  for (int i = 0; node && node->Next && i < position; ++i) node = node->Next.get();
  return node;
}

int ListBox::LongestText() const {
  int longest = 0;
  for (const StringNode* n = FirstNode.get(); n; n = n->Next.get()) {
    longest = std::max(longest, static_cast<int>(n->Text.size()));
  }
  return longest;
}

void ListBox::UpdateRanges(bool limit) {
  MeasureInner();
  const int longest = LongestText();
  // With limit, the visible size shrinks to the content. For a longest text of 30, Cols 20, Count
  // 50 and Rows 10, MakeControls gets 11, 19, 41 and 9; with Count 4, Rows drops to 4 and the
  // third value is 1.
  if (limit) {
    Cols = std::min(Cols, longest + 1);
    Rows = std::min(Rows, Count);
  }
  MakeControls(longest - Cols + 1, Cols - 1, std::max(Count, Rows) - Rows + 1, Rows - 1);
}

void ListBox::ToAbsolute() {
  Scroller::ToAbsolute();
  Cols = std::min(Cols, LongestText() + 1);
  Rows = std::min(Rows, Count);
}

void ListBox::ToggleEnabled() {
  Scroller::ToggleEnabled();
  if (Event().DrawNow) DrawEntries();
}

void ListBox::Draw() {
  PointerHidden hidden;
  // The ranges are brought up to date before the base class draws; an Unanchored list keeps the
  // ones it has.
  if (!Unanchored) UpdateRanges(true);
  Scroller::Draw();
  CurrentBevel(InX1, InY1, InX2, InY2, false, 1);
  DrawEntries();
}

int ListBox::NormalColor(const StringNode& node) const {
  if (!Enabled) return SchemeColor(scheme::kDisabled);
  return SchemeColor(node.Marked ? scheme::kHotColor : scheme::kListText);
}

void ListBox::DrawEntries() {
  PointerHidden hidden;
  CurrentBox3D(InX1 + 2, InY1 + 2, InX2 - 2, InY2 - 2, true, 1, SchemeColor(scheme::kListBkg));
  // Made after the box, so that the narrower clipping applies to the texts and not to the box.
  // Rows are 10 apart, the first at offset 3.
  EntryViewport viewport(InX2, InY2, false);
  int row = 0;
  for (const StringNode* node = TopNode; node && row < Rows; node = node->Next.get(), ++row) {
    Device().SetDrawColor(NormalColor(*node));
    DrawEntryText(6, 3 + 10 * row, node->Text);
  }
}

void ListBox::DrawEntryText(int x, int y, std::string_view text) {
  // HOffset 0 and 1 both start at the first character, and 4 skips three. Testing start against
  // the size keeps substr from throwing when the text is scrolled out entirely.
  const auto start = static_cast<std::size_t>(std::max(HOffset, 1) - 1);
  const std::string_view shown =
      start < text.size() ? text.substr(start, static_cast<std::size_t>(std::max(Cols, 0)))
                          : std::string_view();
  DrawHotText(x + InX1, y + InY1, shown);
}

int ListBox::VisibleRow(const StringNode* node) const {
  int row = 0;
  // Compares nodes, not texts, so equal entries stay distinct. Nodes above TopNode or below the
  // last visible row give -1.
  for (const StringNode* n = TopNode; n && row < Rows; n = n->Next.get(), ++row) {
    if (n == node) return row;
  }
  return -1;
}

void ListBox::DrawEntry(const StringNode* node, int color) {
  const int row = VisibleRow(node);
  if (row < 0) return;
  PointerHidden hidden;
  EntryViewport viewport(InX2, InY2, true);
  Device().SetDrawColor(color);
  DrawEntryText(6, 3 + 10 * row, node->Text);
}

void ListBox::ClickEntry() {
  if (!TopNode) return;
  // In single selection the old mark goes first. Clicking the marked entry therefore clears it
  // here and the toggle below sets it again, so it stays marked; with MultiSelect the same click
  // unmarks it.
  if (!MultiSelect) {
    for (StringNode* n = FirstNode.get(); n; n = n->Next.get()) {
      if (!n->Marked) continue;
      n->Marked = 0;
      DrawEntry(n, NormalColor(*n));
      break;
    }
  }
  // Offsets 2 to 11 below InY1 are row 0, 12 to 21 row 1. A click below the last entry picks the
  // last node, because the walk stops there.
  const int row = std::max((Event().MouseY - InY1 - 2) / 10, 0);
  StringNode* node = TopNode;
  for (int i = 0; i < row && node->Next; ++i) node = node->Next.get();
  node->Marked = node->Marked ? 0 : 1;
  DrawEntry(node, NormalColor(*node));
  Event().ChosenText = node->Text;
  View::Press();
  platform::WaitMs(200);
}

void ListBox::ScrollTo(int offset) {
  // Only the lower bound is enforced here; KeyboardSelect checks the upper one before it calls.
  VOffset = std::max(offset, 0);
  TopNode = NodeAt(VOffset);
  if (VControl) {
    VControl->Value = VOffset;
    PointerHidden hidden;
    VControl->Draw();
  }
  DrawEntries();
}

bool ListBox::CopyAll() {
  Clipboard* clip = ToolkitClipboard();
  if (!clip || !FirstNode) return false;
  std::vector<std::string> lines;
  for (const StringNode* node = FirstNode.get(); node; node = node->Next.get())
    lines.push_back(node->Text);
  clip->CopyLines(lines);
  return true;
}

void ListBox::ShowOffset() {
  TopNode = NodeAt(VOffset);
  DrawEntries();
}

bool ListBox::EnterOpens(const StringNode&) {
  return false;
}

void ListBox::LeaveAt(const StringNode& node) {
  Event().ChosenText = node.Text;
}

void ListBox::KeyboardSelect() {
  // Counts from 1 within the visible rows, so the cursor's list position is VOffset + row - 1.
  // Press starts this loop only for a list that has nodes, as the cursor is dereferenced.
  int row = 1;
  auto cursor = [&] { return NodeAt(VOffset + row - 1); };
  DrawEntry(cursor(), SchemeColor(scheme::kListKeyboard));
  DiscardKeys();
  while (true) {
    std::uint8_t code = platform::ReadKeyByte();
    bool extended = false;
    // A zero byte announces an extended key, whose code is the next byte. When the program is to
    // quit and no key waits, there is no second byte to read, so the zero counts as Esc and the
    // loop ends.
    if (code == 0) {
      if (platform::QuitRequested() && !platform::KeyWaiting())
        code = key::kEsc;
      else {
        code = platform::ReadKeyByte();
        extended = true;
      }
    }
    StringNode* node = cursor();
    // Takes the highlight off before the key is handled, because afterwards cursor() may name
    // another node.
    DrawEntry(node, NormalColor(*node));
    bool leave = false;
    if (extended && code == key::kUp) {
      if (row > 1) {
        --row;
      } else if (VOffset > 0) {
        ScrollTo(VOffset - 1);
      }
    } else if (extended && code == key::kDown) {
      // With Count 12 and Rows 5 the cursor first goes down to row 5, then the list scrolls until
      // VOffset is 7; there 7 + 5 equals Count and Down does nothing.
      if (VOffset + row < Count) {
        if (row < Rows) {
          ++row;
        } else if (VOffset < Count - Rows) {
          ScrollTo(VOffset + 1);
        }
      }
    } else if (!extended && code == key::kEnter) {
      // Makes up a click that ClickEntry maps back to the cursor's row: for row 3 it computes (30
      // - 7 - 2) / 10 = 2, the third visible entry.
      Event().MouseY = row * 10 + InY1 - 7;
      Event().MouseButtons = 1;
      ClickEntry();
      // Asks for the cursor afresh, after ClickEntry has run. If the entry opened something,
      // selection goes on from the first row.
      if (EnterOpens(*cursor())) {
        row = 1;
      } else {
        leave = true;
      }
    } else if (!extended && (code == key::kTab || code == key::kEsc)) {
      leave = true;
    } else if (!extended && code == key::kCtrlC) {
      CopyAll();
    }
    if (leave) {
      node = cursor();
      DrawEntry(node, NormalColor(*node));
      View::Press();
      LeaveAt(*node);
      return;
    }
    DrawEntry(cursor(), SchemeColor(scheme::kListKeyboard));
  }
}

bool ListBox::ScrollByControl() {
  const StringNode* oldTop = TopNode;
  const std::int32_t oldH = HOffset;
  SpinControl* control = ClickControl();
  if (!control) return false;
  // VOffset is turned into TopNode in the other branch, so the comparison below sees movement in
  // either direction and skips the redraw when nothing moved.
  if (control == HControl.get()) {
    // A click in the track leaves the value between two columns: the nearer one counts.
    HOffset = static_cast<std::int32_t>(std::lround(control->Value));
  } else {
    TopNode = NodeAt(VOffset);
  }
  if (TopNode != oldTop || HOffset != oldH) {
    DrawEntries();
    platform::WaitMs(200);
  }
  View::Press();
  // Has to follow View::Press, so that no command set there outlives a scroll.
  Event().PendingCommand = Event().Command = 0;
  return true;
}

void ListBox::Press() {
  auto& event = Event();
  if (event.MouseButtons & 1) {
    if (!ScrollByControl()) ClickEntry();
  } else if (event.KeyCode == key::kEnter && !event.KeyExtended && FirstNode) {
    KeyboardSelect();
  }
  // KeyboardSelect may leave its made-up button press behind; this clears it along with a real
  // one.
  event.MouseButtons = 0;
}

void ListBox::Store(ObjectStream& stream) const {
  // The stream constructor reads these fields in the same order, so both have to change together.
  Scroller::Store(stream);
  stream.PutLink(FirstNode != nullptr);
  if (FirstNode) FirstNode->Store(stream);
  stream.PutU16(static_cast<std::uint16_t>(Count));
  stream.PutBool(MultiSelect);
  stream.PutBool(AllowDuplicates);
}

void ListBox::RemoveDuplicates() {
  for (StringNode* node = FirstNode.get(); node; node = node->Next.get()) {
    StringNode* previous = node;
    // Keeps the first node of each text: A B A C A becomes A B C. After a removal previous stays
    // put, so neighbouring duplicates are caught as well.
    while (previous->Next) {
      if (previous->Next->Text == node->Text) {
        previous->Next = std::move(previous->Next->Next);
        --Windowing().NodeCounter;
      } else {
        previous = previous->Next.get();
      }
    }
  }
  Recount();
}

void ListBox::UnmarkAll() {
  for (StringNode* n = FirstNode.get(); n; n = n->Next.get()) n->Marked = 0;
  DrawEntries();
  ResetNodeCounter();
}

void ListBox::MarkFrom(int n) {
  int position = 1;
  for (StringNode* node = FirstNode.get(); node; node = node->Next.get(), ++position) {
    // Positions count from 1, and marks before n are left as they are.
    if (position >= n) node->Marked = 1;
  }
  DrawEntries();
}

StringNode* ListBox::NextMarked() {
  int& counter = Windowing().NodeCounter;
  int position = 1;
  StringNode* found = nullptr;
  for (StringNode* node = FirstNode.get(); node; node = node->Next.get(), ++position) {
    if (position > counter && node->Marked) {
      found = node;
      break;
    }
  }
  // Remembers where to resume: with marks at 2 and 5, successive calls return those two, then
  // null, then start over. Without MultiSelect the counter goes back to 0, so the same node comes
  // back on each call and a loop waiting for null would not end.
  counter = found && MultiSelect ? position : 0;
  return found;
}

void ListBox::SetList(std::unique_ptr<StringNode> list) {
  // Frees the old chain, so TopNode must not be used until it is set again below. A null list is
  // accepted and leaves the box empty.
  FirstNode = std::move(list);
  if (!AllowDuplicates) RemoveDuplicates();
  Recount();
  TopNode = FirstNode.get();
  VOffset = 0;
  Event().PendingCommand = 0;
  UpdateRanges(true);
  DrawIfNow();
  ResetNodeCounter();
}

void ListBox::AddNodes(std::unique_ptr<StringNode> list) {
  if (!list) return;
  if (!AllowDuplicates && FirstNode && FirstNode->FindText(list->Text)) {
    ResetNodeCounter();
    return;
  }
  if (FirstNode) {
    // NodeAt stops at the last node, so asking for position Count yields the tail to append to.
    NodeAt(Count)->Next = std::move(list);
  } else {
    FirstNode = std::move(list);
    TopNode = FirstNode.get();
  }
  Recount();
  UpdateRanges(true);
  if (Event().DrawNow) DrawEntries();
  ResetNodeCounter();
}

void ListBox::RemoveText(std::string_view text) {
  if (!FirstNode) return;
  if (FirstNode->Text == text) {
    // The tail is moved out before the old head is deleted, so just that one node is freed.
    FirstNode = std::move(FirstNode->Next);
  } else {
    StringNode* previous = FirstNode.get();
    while (previous->Next && previous->Next->Text != text) previous = previous->Next.get();
    if (!previous->Next) return;
    previous->Next = std::move(previous->Next->Next);
  }
  Recount();
  Rows = std::min(Rows, Count);
  VOffset = 0;
  UpdateRanges(true);
  TopNode = FirstNode.get();
}

}  // namespace vdx::toolkit
