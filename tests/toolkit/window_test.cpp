/*
 * Drives windows, modal loops, resizing, scrolling and notebook pages with scripted input, then
 * checks the commands, window state and pixels that result. A test inserts its views, draws them
 * with Show() and runs a script through the application's loop; commands that reach the handler
 * collect in app->seen. Views are placed in client coordinates while scripts use screen
 * coordinates, so At() converts between them. Ownership moves into the application on insertion,
 * which is why raw pointers are taken first. The last entry of app->Windows.Items is the topmost
 * window.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/keys.h"
#include "toolkit/input.h"
#include "toolkit/notebook.h"
#include "ui_fixture.h"

namespace vdx::toolkit {
namespace {

using platform::LetterScanCode;

// A second document window over the right half of the desktop.
class TwoWindowTest : public UiTest {
 protected:
  // Both windows get a button on Alt+K, with command 1 in the main window and 2 in the second, so
  // the recorded number tells which window took the key.
  void SetUp() override {
    UiTest::SetUp();
    Add(std::make_unique<Button>(10, 10, 90, 30, LetterScanCode('K'), 1, "Haupt"));
    auto window = std::make_unique<DocumentWindow>(300, 100, 600, 400, 11001, 0, kMainFlags,
                                                   "Zweites", 20, 300);
    second = window.get();
    app->InsertWindow(std::move(window));
    Add(std::make_unique<Button>(10, 10, 90, 30, LetterScanCode('K'), 2, "Zwei"), second);
    second->Open = true;
    Show();
  }
  DocumentWindow* second = nullptr;
};

// Point (400, 250) lies in the second window, which spans 300 to 600 by 100 to 400, and gives
// command 2. Point (100, 250) lies left of it, so the same key gives 1.
TEST_F(TwoWindowTest, AKeyGoesToTheWindowUnderThePointer) {
  RunScript("move 400 250\nkey Alt+K\nmove 100 250\nkey Alt+K\n");
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{2, 1}));
}

TEST_F(TwoWindowTest, ClickingALowerWindowRaisesIt) {
  ASSERT_EQ(app->Windows.Items.back().get(), second);
  RunScript("click 100 250\n");
  EXPECT_EQ(app->Windows.Items.back().get(), main);
  EXPECT_EQ(app->Active, main);
}

// The icon is found in the main window under the closed window's command number, 11001. Its
// position is relative to the client area, so At() adds the offset of (3, 20) before the click.
TEST_F(TwoWindowTest, TheDesktopIconOpensAClosedWindow) {
  second->Open = false;
  const View* icon = main->FindByCommand(11001);
  ASSERT_NE(icon, nullptr);
  RunScript("click " + At(icon->X1 + 10, icon->Y1 + 10) + "\n");
  EXPECT_TRUE(second->Open);
  EXPECT_EQ(app->Windows.Items.back().get(), second);
}

class CountingWindow : public Window {
 public:
  using Window::Window;
  // Counts before delegating, so a window that RedrawAll leaves out keeps a count of 0.
  void Draw() override {
    ++draws;
    Window::Draw();
  }
  int draws = 0;
};

// Install() comes before Show() so that the click is already waiting while the window is drawn.
// RunScript() would install its script only after the drawing, so the loop is started by hand and
// EndModal has to be cleared here.
TEST_F(UiTest, AClickMadeWhileTheWindowIsDrawnIsNotLost) {
  Add(std::make_unique<Button>(10, 10, 90, 30, 0, 4, "Start"));
  Install("click " + At(50, 20) + "\n");
  Show();
  Event().EndModal = false;
  app->Run();
  EXPECT_EQ(app->Commands(), std::vector<std::uint16_t>{4});
}

// The inner window spans 100 to 200 and the later one 50 to 400 on both axes, so the inner one is
// wholly covered and drawing it would show nothing.
TEST_F(UiTest, RedrawAllSkipsAWindowLyingStrictlyInsideALaterOne) {
  auto inside = std::make_unique<CountingWindow>(100, 100, 200, 200, 0, 0, "innen");
  auto around = std::make_unique<CountingWindow>(50, 50, 400, 400, 0, 0, "aussen");
  auto* innerWindow = inside.get();
  auto* outerWindow = around.get();
  inside->CommandNo = 1;
  around->CommandNo = 2;
  inside->Open = around->Open = true;
  app->InsertWindow(std::move(inside));
  app->InsertWindow(std::move(around));
  app->RedrawAll();
  EXPECT_EQ(innerWindow->draws, 0);
  EXPECT_EQ(outerWindow->draws, 1);
  EXPECT_EQ(app->Active, outerWindow);
}

// ExecModal runs inside the command handler, nested in Run. The pointer stays at (50, 300),
// outside the dialog, so Alt+D reaches the main window's button. The second Alt+D and Alt+X pair
// proves that the outer loop survived the first dialog: two commands 7 are recorded and the script
// is used up.
TEST_F(UiTest, ExecModalReturnsWhenTheDialogClosesAndRunGoesOn) {
  auto dialog = std::make_unique<Window>(100, 100, 300, 200, 0,
                                         window_flag::kClose | window_flag::kTitleBar, "Frage");
  Window* modal = dialog.get();
  dialog->CommandNo = 500;
  app->InsertWindow(std::move(dialog));
  Add(std::make_unique<Button>(10, 10, 90, 30, LetterScanCode('D'), 7, "Dialog"));
  Show();
  // Starts as true so that the test also fails if the handler never gets past ExecModal.
  bool endModalAfter = true;
  app->OnCommand = [&](std::uint16_t command) {
    if (command != 7) return;
    // The screen under the dialog has to be saved before Draw() paints over it.
    SaveUnder(*modal);
    modal->Draw();
    app->ExecModal(*modal);
    endModalAfter = Event().EndModal;
  };
  auto& run = RunScript("move 50 300\nkey Alt+D\nkey Alt+X\nkey Alt+D\nkey Alt+X\n");
  EXPECT_TRUE(run.Finished());
  EXPECT_FALSE(endModalAfter);
  EXPECT_FALSE(modal->Open);
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{7, 7}));
}

// Closes itself when its button sends command 8.
class ClosingDialog : public Window {
 public:
  using Window::Window;
  void CommandHook() override {
    if (Event().Command == 8) Close();
  }
};

// The pointer is over the main window for Alt+D and moves into the dialog for Alt+C, because keys
// go to the window under it. Command 8 then reaches CommandHook, which closes the dialog from
// within its own modal loop.
TEST_F(UiTest, ADialogClosedByItsOwnButtonLeavesNoCopyOfItBehind) {
  auto dialog =
      std::make_unique<ClosingDialog>(100, 100, 300, 250, 0, window_flag::kTitleBar, "Frage");
  Window* modal = dialog.get();
  dialog->CommandNo = 500;
  dialog->Insert(std::make_unique<Button>(10, 60, 90, 80, LetterScanCode('C'), 8, "{C}lose"));
  app->InsertWindow(std::move(dialog));
  Add(std::make_unique<Button>(400, 300, 480, 320, LetterScanCode('D'), 7, "Dialog"));
  Show();
  app->OnCommand = [&](std::uint16_t command) {
    if (command != 7) return;
    SaveUnder(*modal);
    modal->Draw();
    app->ExecModal(*modal);
  };
  const auto& page = platform::Device().PagePixels(0);
  // A copy of the pixels, taken after Show() and before the script, to compare with the page once
  // the dialog is gone.
  const std::vector<std::uint8_t> before(page.begin(), page.end());
  RunScript("move 400 400\nkey Alt+D\nmove 200 200\nkey Alt+C\n");
  EXPECT_FALSE(modal->Open);
  const auto& after = platform::Device().PagePixels(0);
  // The first pixel that changed, if any.
  const auto changed = std::mismatch(before.begin(), before.end(), after.begin()).first;
  // With no difference, mismatch returns the end and the distance equals the page size. Otherwise
  // the distance is the index of the first changed pixel, y * 640 + x: 64100 would be (100, 100),
  // the dialog's top left corner.
  EXPECT_EQ(changed - before.begin(), std::ssize(before));
}

// The click hits the main window's close box. Run ends there with the wait and the Tab key still
// unread, so the script is not finished, and the window itself keeps its Open flag.
TEST_F(UiTest, ClosingTheMainWindowEndsRun) {
  Show();
  auto& run = RunScript("click 630 8\nwait 100000\nkey Tab\n");
  EXPECT_TRUE(Event().EndModal);
  EXPECT_FALSE(run.Finished());
  EXPECT_TRUE(main->Open);
}

// Counts the loops' passes and ends a loop that would run for ever.
class PassCountingApp : public RecordingApp {
 public:
  // Turns an endless loop into a failed check: the loop is stopped at pass 100001, which is no
  // longer below kMostPasses.
  void Idle() override {
    if (++passes > kMostPasses) Event().EndModal = true;
  }
  static constexpr int kMostPasses = 100000;
  int passes = 0;
};

// The script presses the button and never releases it, so the loops have to end on quitting alone.
// This is checked first for Run and then for ExecModal.
TEST_F(UiTest, QuittingEndsTheLoopsWhileAButtonIsHeld) {
  auto counting = std::make_unique<PassCountingApp>();
  auto* raw = counting.get();
  // The windows must move over before the assignment destroys the old application. Windowing().App
  // is set afterwards so that it names the living one.
  counting->Windows = std::move(app->Windows);
  app = std::move(counting);
  Windowing().App = raw;
  Show();
  RunScript("press 600 400\n");
  EXPECT_LT(raw->passes, PassCountingApp::kMostPasses);

  auto dialog = std::make_unique<Window>(100, 100, 300, 200, 0,
                                         window_flag::kClose | window_flag::kTitleBar, "Frage");
  Window* modal = dialog.get();
  app->InsertWindow(std::move(dialog));
  Install("press 200 150\n");
  // The count and EndModal still hold the first loop's results and must be cleared before the
  // second loop.
  raw->passes = 0;
  Event().EndModal = false;
  app->ExecModal(*modal);
  EXPECT_LT(raw->passes, PassCountingApp::kMostPasses);
}

// The click lands 10 pixels left of the window's right edge at 600 and 8 below its top at 100, on
// the close box. The Tab key after it is consumed only if Run goes on.
TEST_F(UiTest, ClosingAnotherDocumentWindowLeavesRunGoing) {
  auto window = std::make_unique<DocumentWindow>(300, 100, 600, 400, 11001, 0, kMainFlags,
                                                 "Zweites", 20, 300);
  DocumentWindow* second = window.get();
  app->InsertWindow(std::move(window));
  second->Open = true;
  Show();
  auto& run = RunScript("click 590 108\nkey Tab\n");
  EXPECT_TRUE(run.Finished());
  EXPECT_FALSE(second->Open);
}

TEST_F(UiTest, ResizeKeepsAtLeastTheMinimumAndAnchoredViewsFollow) {
  auto window = std::make_unique<DocumentWindow>(
      100, 100, 400, 300, 11001, 0, kMainFlags | window_flag::kResize, "Gross", 20, 300);
  DocumentWindow* doc = window.get();
  app->InsertWindow(std::move(window));
  doc->Open = true;
  // Negative coordinates count from the right and bottom edges once the view is anchored: X2 of
  // -10 becomes the client width minus 10.
  Button* anchored = Add(std::make_unique<Button>(-60, -30, -10, -10, 0, 3, "OK"), doc);
  Windowing().CurrentWindow = doc;
  anchored->SetUnanchored(false);
  const int width = doc->X2 - doc->X1 - doc->InsetLeft - doc->InsetRight;
  EXPECT_EQ(anchored->X2, width - 10);
  Show();
  // The resize button, then the pointer far up-left: the window keeps 101 x 101 pixels.
  RunScript("click 360 108\nwait 300\nmove 0 0\nwait 100\nclick 0 0\n");
  // X2 and Y2 belong to the window, so a width of 101 pixels is a coordinate difference of 100.
  EXPECT_EQ(doc->X2 - doc->X1, DocumentWindow::kMinSize);
  EXPECT_EQ(doc->Y2 - doc->Y1, DocumentWindow::kMinSize);
  const int newWidth = doc->X2 - doc->X1 - doc->InsetLeft - doc->InsetRight;
  EXPECT_EQ(anchored->X2, newWidth - 10);
}

TEST_F(UiTest, ScrollingMovesOnlyUnanchoredChildren) {
  auto window = std::make_unique<DocumentWindow>(
      0, 0, 639, 479, 11002, 0, kMainFlags | window_flag::kVBar | window_flag::kHBar, "S", 0, 0);
  DocumentWindow* doc = window.get();
  app->InsertWindow(std::move(window));
  doc->Open = true;
  Button* moving = Add(std::make_unique<Button>(10, 10, 50, 30, 0, 1, "a"), doc);
  Button* anchored = Add(std::make_unique<Button>(-50, 10, -10, 30, 0, 2, "b"), doc);
  Windowing().CurrentWindow = doc;
  anchored->SetUnanchored(false);
  const int anchoredX = anchored->X1;
  // Scrolling by 20 takes the unanchored button from X1 10 to -10, while the anchored one keeps
  // its place.
  doc->ScrollTo(20, 0);
  EXPECT_EQ(moving->X1, -10);
  EXPECT_EQ(anchored->X1, anchoredX);
}

class NotebookTest : public UiTest {
 protected:
  // The plain button goes in first and so becomes the main window's current view, leaving the
  // notebook without focus. The pages are addressed by their commands, 100 and 101, and page 100
  // is the one shown at first.
  void SetUp() override {
    UiTest::SetUp();
    Add(std::make_unique<Button>(10, 10, 90, 30, 0, 1, "Vorn"));
    auto notebook = std::make_unique<Notebook>(10, 50, 400, 300, 0, 0);
    book = notebook.get();
    book->AddPage("{E}ins", LetterScanCode('E'), 100);
    book->AddPage("{Z}wei", LetterScanCode('Z'), 101);
    book->InsertIntoPage(std::make_unique<Button>(10, 10, 90, 30, LetterScanCode('A'), 11, "{A}"),
                         100);
    book->InsertIntoPage(std::make_unique<CheckBox>(10, 50, LetterScanCode('B'), 12, true, "{B}"),
                         101);
    Add(std::move(notebook));
    Show();
  }
  Notebook* book = nullptr;
};

// A hotkey works only for views on the shown page: Alt+B does nothing at first, and Alt+A does
// nothing after Alt+Z has switched pages. The tab's own command, 101, is recorded too.
TEST_F(NotebookTest, OnePageAtATimeAndItsHotkeysWorkWithoutFocus) {
  ASSERT_EQ(main->Current(), 0);
  RunScript("key Alt+A\nkey Alt+B\n");
  EXPECT_EQ(app->Commands(), std::vector<std::uint16_t>{11});
  EXPECT_EQ(book->ShownPage(), book->FindPage(100));
  app->seen.clear();
  RunScript("key Alt+Z\nwait 100\nkey Alt+B\nwait 300\nkey Alt+A\n");
  EXPECT_EQ(app->Commands(), (std::vector<std::uint16_t>{101, 12}));
  EXPECT_EQ(book->ShownPage(), book->FindPage(101));
  EXPECT_EQ(book->TabShown, book->FindPage(101)->Tab.get());
  EXPECT_EQ(book->FindPage(100)->Tab->Pressed, 0);
  // The first page's button is gone from the screen.
  EXPECT_EQ(Pixel(kClientX + 10 + 11, kClientY + 50 + 26), SchemeColor(scheme::kNotebookBkg));
}

// Page 100 is hidden when its data is set and read back. Inserting into the unknown page 555 does
// not create that page.
TEST_F(NotebookTest, AClickOnATabShowsItsPageAndDataReachesHiddenPages) {
  const Button* tab = book->FindPage(101)->Tab.get();
  RunScript("click " + At(tab->X1 + 5, tab->Y1 + 5) + "\n");
  EXPECT_EQ(book->ShownPage(), book->FindPage(101));
  book->SetDataOfPage(100, 11, std::uint8_t{1});
  DataRecord record;
  book->GetDataOfPage(100, 11, record);
  EXPECT_EQ(std::get<std::uint8_t>(record), 1);
  book->InsertIntoPage(std::make_unique<Button>(0, 0, 5, 5, 0, 99, "x"), 555);
  EXPECT_EQ(book->FindPage(555), nullptr);
}

TEST_F(NotebookTest, AViewReplacedOnTheShownPageBelongsToThatPage) {
  NotebookPage* page = book->FindPage(100);
  View* old = page->Children().At(0);
  // ReplaceChild is called on the notebook though the view sits on a page. It hands back the old
  // view, and leftOver keeps that alive for the comparison of X1 below; the new button, built at
  // 0, takes over the old position.
  auto leftOver = book->ReplaceChild(old, std::make_unique<Button>(0, 0, 20, 10, 0, 13, "N"));
  EXPECT_EQ(leftOver.get(), old);
  EXPECT_EQ(page->Children().At(0)->Owner, page);
  EXPECT_EQ(page->Children().At(0)->X1, old->X1);
}

// Switching pages while command 11 is pending must not overwrite the command or its source with
// those of the tab.
TEST_F(NotebookTest, ShowingAPageFromACommandKeepsThatCommand) {
  Button source(0, 0, 5, 5, 0, 11, "x");
  Event().Command = Event().PendingCommand = 11;
  Event().CommandSource = &source;
  book->ShowPage(101);
  EXPECT_EQ(book->ShownPage(), book->FindPage(101));
  EXPECT_EQ(Event().Command, 11);
  EXPECT_EQ(Event().PendingCommand, 11);
  EXPECT_EQ(Event().CommandSource, &source);
  // Without a pending command the tab sends its own.
  Event().Command = Event().PendingCommand = 0;
  // With both command fields at 0, the same call posts command 100 with the tab as its source.
  book->ShowPage(100);
  EXPECT_EQ(Event().Command, 100);
  EXPECT_EQ(Event().CommandSource, book->FindPage(100)->Tab.get());
}

}  // namespace
}  // namespace vdx::toolkit
