#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "scroll.h"

namespace vdx::toolkit {

// One entry of a linked text list. Invariant: the chain through Next is finite and owned
// link by link.
class StringNode : public Streamable {
 public:
  StringNode(std::string_view text, std::unique_ptr<StringNode> next);
  // Reads this node and the nodes that follow it.
  explicit StringNode(ObjectStream& stream);
  ~StringNode() override;
  StringNode(const StringNode&) = delete;
  StringNode& operator=(const StringNode&) = delete;

  std::uint16_t TypeId() const override { return type_id::kStringNode; }
  void Store(ObjectStream& stream) const override;
  // The first node from here on with exactly that text, or null.
  StringNode* FindText(std::string_view text);

  std::string Text;
  std::uint8_t Marked = 0;
  std::unique_ptr<StringNode> Next;

 private:
  struct SingleTag {};
  StringNode(ObjectStream& stream, SingleTag);
};

// A node with Marked 0; the toolkit's node counter grows by one.
std::unique_ptr<StringNode> NewNode(std::string_view text, std::unique_ptr<StringNode> next);
// The texts first to last, in their order, each cut to maxLength; indices outside the array
// are left out.
std::unique_ptr<StringNode> NewStringList(std::span<const std::string> texts, int first, int last,
                                          std::size_t maxLength);
int NodeCounter();
void ResetNodeCounter();

// A scroller showing a text list whose entries the user marks. Invariants: Count is the
// number of nodes of FirstNode; TopNode is a node of the list (null only for an empty list);
// with MultiSelect 0 a click leaves at most one entry marked; without AllowDuplicates no two
// nodes share a text.
class ListBox : public Scroller {
 public:
  ListBox(int x1, int y1, int x2, int y2, std::uint16_t commandNo, bool multiSelect,
          bool allowDuplicates, std::uint8_t barFlags, std::uint8_t arrowFlags,
          std::unique_ptr<StringNode> list);
  explicit ListBox(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kListBox; }
  void ToAbsolute() override;
  void ToggleEnabled() override;
  void Draw() override;
  void Press() override;
  void Store(ObjectStream& stream) const override;
  virtual int LongestText() const;
  virtual void RemoveDuplicates();
  virtual void UnmarkAll();
  virtual void MarkFrom(int n);
  virtual StringNode* NextMarked();
  virtual void SetList(std::unique_ptr<StringNode> list);
  virtual void AddNodes(std::unique_ptr<StringNode> list);
  virtual void RemoveText(std::string_view text);
  virtual void DrawEntries();
  virtual void DrawEntryText(int x, int y, std::string_view text);
  virtual void ClickEntry();
  // Every entry, in order.
  bool CopyAll() override;
  // Keyboard selection ends after Enter unless this says the entry opened something new (the
  // file list's directories).
  virtual bool EnterOpens(const StringNode& node);
  // Keyboard selection left at node by Tab or Esc: node's text is the one chosen.
  virtual void LeaveAt(const StringNode& node);

  // The node at a 0-based position, the last one beyond the end, null for an empty list.
  StringNode* NodeAt(int position) const;

  std::unique_ptr<StringNode> FirstNode;
  StringNode* TopNode = nullptr;
  int Count = 0;
  bool MultiSelect;
  bool AllowDuplicates;

 protected:
  void Recount();
  void UpdateRanges(bool limit);

 private:
  int VisibleRow(const StringNode* node) const;
  void DrawEntry(const StringNode* node, int color);
  int NormalColor(const StringNode& node) const;
  void KeyboardSelect();
  // A click on a scroll control scrolls and reports no command; false for a click elsewhere.
  bool ScrollByControl();
  void ScrollTo(int offset);
  void ShowOffset() override;
};

}  // namespace vdx::toolkit
