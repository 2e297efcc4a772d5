#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "controls.h"
#include "view.h"

namespace vdx::toolkit {

// One page of a notebook: a group of views with its tab. Invariant: the chain through
// NextPage is finite and owned link by link.
class NotebookPage : public Group {
 public:
  NotebookPage(int x1, int y1, int x2, int y2, std::unique_ptr<Button> tab);
  // Reads this page and the pages that follow it.
  explicit NotebookPage(ObjectStream& stream);
  ~NotebookPage() override;

  std::uint16_t TypeId() const override { return type_id::kNotebookPage; }
  void Store(ObjectStream& stream) const override;

  std::unique_ptr<Button> Tab;
  std::unique_ptr<NotebookPage> NextPage;

 private:
  struct SingleTag {};
  NotebookPage(ObjectStream& stream, SingleTag);
};

// A group with tabs that shows one page at a time; its group operations act on the shown
// page's children. Invariants: TabShown is the shown page's tab and the only pressed tab;
// with pages, one of them is shown.
class Notebook : public Group {
 public:
  Notebook(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo);
  explicit Notebook(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kNotebook; }
  void Draw() override;
  bool IsHit() override;
  void Press() override;
  void Store(ObjectStream& stream) const override;
  void ToggleCommand(std::uint16_t command) override;
  ViewList& Children() override;
  int& Current() override;

  virtual void AddPage(std::string_view title, std::uint16_t hotKey, std::uint16_t command);
  virtual void InsertIntoPage(std::unique_ptr<View> view, std::uint16_t pageCommand);
  virtual void ShowPage(std::uint16_t command);
  virtual void SetDataOfPage(std::uint16_t pageCommand, std::uint16_t command,
                             const DataRecord& record);
  virtual void GetDataOfPage(std::uint16_t pageCommand, std::uint16_t command, DataRecord& record);
  virtual NotebookPage* FindPage(std::uint16_t command);

  NotebookPage* ShownPage() const { return shown_; }

  std::unique_ptr<NotebookPage> FirstPage;
  Button* TabShown = nullptr;

 private:
  template <class F>
  void ForPages(F f) const {
    for (NotebookPage* page = FirstPage.get(); page; page = page->NextPage.get()) f(*page);
  }
  // The shown page's children handle the step; a view that was hit there gets the focus.
  void HandlePageStep();
  void FocusInOwner();

  NotebookPage* shown_ = nullptr;
};

}  // namespace vdx::toolkit
