/*
 * Fills a main window and a second one with controls, draws them and saves a picture while a menu
 * is open. The views are handed to their windows first, then the application draws everything, and
 * the dropped list and the message box are painted on top. A short input script then opens the
 * menu and takes the shot. The checks cover only that the picture was taken and saved; how it
 * looks is left to the viewer.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/keys.h"
#include "platform/png.h"
#include "toolkit/combo_box.h"
#include "toolkit/editor.h"
#include "toolkit/icons.h"
#include "toolkit/list_box.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/notebook.h"
#include "ui_fixture.h"

namespace vdx::toolkit {
namespace {

using platform::LetterScanCode;

// One window with every control, for a reviewer to look at.
TEST_F(UiTest, ScreenshotOfEveryControl) {
  LoadIcons(VDX_SOURCE_DIR "/assets/");
  auto window = std::make_unique<DocumentWindow>(
      330, 250, 630, 470, 11001, 0, kMainFlags | window_flag::kMove | window_flag::kResize,
      "Zweites Fenster", 330, 200);
  // The application owns the window from here on, so it is looked up by its number 11001 further
  // down.
  app->InsertWindow(std::move(window));
  Add(std::make_unique<Label>(10, 5, 1, 3, 2, 0, 0, "Werkzeuge"));
  Add(std::make_unique<Button>(10, 40, 100, 60, LetterScanCode('O'), 1, "{O}K"));
  Add(std::make_unique<Button>(110, 40, 200, 60, LetterScanCode('A'), 2, "{A}bbruch"));
  Add(std::make_unique<CheckBox>(10, 75, LetterScanCode('G'), 3, true, "{G}itter"));
  Add(std::make_unique<CheckBox>(10, 95, 0, 4, true, "Achsen"))->Checked = 1;
  // The last argument is the next button, so the nested calls form a chain that nullptr ends.
  Add(std::make_unique<RadioGroup>(5, NewRadio(10, 120, LetterScanCode('F'), 51, 2, "{F}unktion",
                                               NewRadio(10, 140, 0, 52, 2, "Ableitung", nullptr))));
  Add(std::make_unique<BevelFrame>(5, 115, 120, 160, 0, 1));
  Add(std::make_unique<Panel>(130, 75, 200, 110, 0, 0, 14));
  Add(std::make_unique<SpinControl>(130, 120, 150, 0, 14, 14, 6, 0, 10, 1, 17, 16));
  Add(std::make_unique<VScrollBar>(210, 40, 225, 160, 14, 7, 0, 100, 10))->SetValue(30);
  Add(std::make_unique<HScrollBar>(10, 170, 225, 185, 14, 8, 0, 100, 10))->SetValue(60);
  const std::vector<std::string> texts = {"sin(x)", "x^2-4", "cos(x)*x", "{e}^x",
                                          "1/x",    "ln(x)", "sqrt(x)"};
  auto* list = Add(std::make_unique<ListBox>(10, 200, 225, 290, 9, false, false, 3, 0,
                                             NewStringList(texts, 0, 6, 20)));
  list->FirstNode->Next->Marked = 1;
  Add(std::make_unique<IconButton>(250, 200, 0, 10, "window.ico", "Symbol"));
  // The pages come first, because the views inserted afterwards name their page by its number, 100
  // or 101.
  auto book = std::make_unique<Notebook>(250, 40, 620, 180, 0, 0);
  book->AddPage("{E}ingabe", LetterScanCode('E'), 100);
  book->AddPage("{G}raph", LetterScanCode('R'), 101);
  book->InsertIntoPage(std::make_unique<Label>(10, 10, 0, 0, 1, 0, 0, "Seite eins"), 100);
  book->InsertIntoPage(std::make_unique<Button>(10, 30, 120, 50, 0, 11, "Zeichnen"), 100);
  book->InsertIntoPage(std::make_unique<CheckBox>(10, 60, 0, 12, true, "Farbe"), 100);
  book->InsertIntoPage(std::make_unique<Button>(10, 30, 120, 50, 0, 13, "Zweite"), 101);
  Add(std::move(book));
  auto* editor = Add(std::make_unique<Editor>(10, 320, 225, 375, 0, 20, 20, 60, 1, 0));
  // The last word is split in two literals because a hex escape takes in every hex digit that
  // follows, and the "c" of "che" would become part of \x84.
  editor->SetTextZ(
      "f(x) = x^2 - 4                                              "
      "Nullstellen bei x = -2 und x = 2                            "
      "Gr\x94\xE1te Fl\x84"
      "che: 10.667");
  auto* combo =
      Add(std::make_unique<ComboBox>(250, 255, 320, 0, 21, 30, NewStringList(texts, 0, 6, 20)));
  combo->SetText("x^2-4");
  Window* second = app->WindowByNumber(11001);
  Add(std::make_unique<MenuButton>(
          10, 10, 0, 30, LetterScanCode('L'), 30, "{L}aden",
          NewItem("Funktionen laden", 59, 31,
                  NewItem("Daten laden", 60, 32, NewItem("Druckercodes", 61, 33, nullptr)))),
      second);
  second->Open = true;
  main->Current() = main->Children().IndexOf(list);  // the focus on the list
  Show();
  // The dropped list and the box as they look while their loops run.
  main->UseClientViewport();
  combo->DropList->Draw();
  // The box is not inserted into any window, so only the direct Draw call puts it on the screen.
  // Its label uses the same coordinates as the box, not ones relative to its corner.
  MessageBox box(
      13, 405, 262, 475,
      std::make_unique<Label>(24, 436, 0, 0, 1, 0, 0, "Bitte warten! Berechnung l\x84uft!"),
      box_buttons::kOk | box_buttons::kCancel);
  box.Draw();

  const std::filesystem::path shots = std::filesystem::path(VDX_BINARY_DIR) / "shots";
  std::filesystem::create_directories(shots);
  const std::string file = (shots / "toolkit.png").string();
  // An old picture would let the last check pass without a new shot.
  std::filesystem::remove(file);
  // The shot is taken while the menu is open.
  const Insets insets = second->ClientInsets();
  // The script needs screen coordinates. The menu button begins at (10, 10) of the client area, so
  // 20 pixels in is 10 past its corner.
  const int x = second->X1 + insets.left + 20;
  const int y = second->Y1 + insets.top + 20;
  // Esc comes after the shot, as the menu has to be open in the picture.
  RunScript("click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 400\nshot " + file +
            "\nkey Esc\n");
  EXPECT_EQ(backend->Shots(), (std::vector<std::string>{file}));
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace vdx::toolkit
