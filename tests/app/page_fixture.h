/*
 * Builds the notebook pages inside a plain toolkit application, so that page tests can look at
 * controls without the whole program. SetUp resets the shared platform and toolkit state, creates
 * the window and the notebook, fills the pages and then hands both objects to the application.
 * From then on the tests reach the controls through the raw pointers. FocusRound walks the focus
 * through one page and returns command numbers, and Span and Joined build lists of the same type
 * to hold against them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/analysis_page.h"
#include "app/graph_page.h"
#include "app/input_page.h"
#include "app/page_controls.h"
#include "platform/graphics_device.h"
#include "platform/services.h"
#include "plot/plot_view.h"
#include "toolkit/application.h"
#include "toolkit/notebook.h"
#include "toolkit/toolkit_state.h"
#include "toolkit/window.h"

namespace vdx::app {

// The three pages built into a notebook of a plain application, in the start-up's order,
// with their start values and field kinds; nothing drawn.
class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetServices();
    toolkit::ResetToolkitState();
    // A failed assertion here leaves SetUp at once and the test body is skipped, but TearDown
    // still runs, with app still null.
    ASSERT_TRUE(toolkit::StartToolkit(""));
    app = std::make_unique<toolkit::Application>();
    auto window = std::make_unique<toolkit::DocumentWindow>(
        0, 0, 639, 479, 11000, 0, toolkit::window_flag::kTitleBar, "VORLANDIX", 0, 0);
    auto book = std::make_unique<toolkit::Notebook>(5, 10, 625, 450, 0, 1);
    // Taken before book is moved from at the end of SetUp; afterwards the unique_ptr is empty and
    // this pointer is the way to the notebook.
    notebook = book.get();
    for (auto [title, number] : {std::pair{"{E}ingabe", page::kInput},
                                 {"{A}nalyse", page::kAnalysis},
                                 {"{G}raph", page::kGraph},
                                 {"{O}ptionen", page::kOptions},
                                 {"{H}ilfe", page::kHelp}})
      notebook->AddPage(title, 0, number);
    // The graph page is built in two parts around the other two pages; the first part yields the
    // plot view.
    plot = &BuildGraphPageFront(*notebook);
    BuildInputPage(*notebook);
    BuildAnalysisPage(*notebook);
    BuildGraphPageRest(*notebook);
    SetInputStartValues(*notebook);
    SetAnalysisStartValues(*notebook);
    SetInputFieldKinds(*app, *notebook);
    SetAnalysisFieldKinds(*app, *notebook);
    app->InsertWindow(std::move(window));
    app->InsertInto(std::move(book), 11000);
  }

  void TearDown() override {
    // The application goes while the toolkit is still running. From here on notebook and plot must
    // not be used.
    app.reset();
    toolkit::StopToolkit();
    platform::ResetServices();
    toolkit::ResetToolkitState();
  }

  // The commands the focus visits from the page's first focusable view on, one round.
  std::vector<std::uint16_t> FocusRound(std::uint16_t pageNumber) {
    notebook->ShowPage(pageNumber);
    notebook->SelectItem(0, false);
    // The focus moves as a Tab key moves it.
    toolkit::Event().KeyCode = 9;
    std::vector<std::uint16_t> visited;
    const toolkit::View* first = notebook->CurrentItem();
    // The first command is stored before the comparison, so a page with a single stop gives one
    // entry and the start is not repeated at the end: stops 5, 6, 7 give 5, 6, 7. The limit of 200
    // ends the walk if the focus never comes back to the first view.
    do {
      visited.push_back(notebook->CurrentItem()->CommandNo);
      notebook->FocusNext();
    } while (notebook->CurrentItem() != first && visited.size() < 200);
    toolkit::Event().KeyCode = 0;
    return visited;
  }

  std::unique_ptr<toolkit::Application> app;
  toolkit::Notebook* notebook = nullptr;
  plot::PlotView* plot = nullptr;
};

// Commands first .. last.
inline std::vector<std::uint16_t> Span(int first, int last) {
  std::vector<std::uint16_t> commands;
  // The counter is an int, so a last of 65535 still ends the loop, where a 16-bit counter would
  // wrap to 0. Span(3, 5) gives 3, 4, 5; a last below first gives an empty list.
  for (int c = first; c <= last; ++c) commands.push_back(static_cast<std::uint16_t>(c));
  return commands;
}

// Keeps the order of the parts and any duplicates: the parts {1, 2} and {9} give 1, 2, 9.
inline std::vector<std::uint16_t> Joined(std::initializer_list<std::vector<std::uint16_t>> parts) {
  std::vector<std::uint16_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace vdx::app
