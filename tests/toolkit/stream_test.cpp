/*
 * Checks the binary form of toolkit objects, from single numbers and texts up to whole windows and
 * an application. WriteObject puts an object into an ObjectStream and ReadObject builds a new one
 * from the bytes, so most tests store, load and compare. The others feed in shortened, nested or
 * altered bytes and expect a refusal, or at least no crash. Windowing() and Event() hold state
 * shared with the running application, which is why several tests check that a failed load left it
 * alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "toolkit/combo_box.h"
#include "toolkit/editor.h"
#include "toolkit/list_box.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/notebook.h"
#include "ui_fixture.h"

namespace vdx::toolkit {
namespace {

// Goes through WriteObject instead of Store, because only then do the bytes begin with the type
// number that ReadObject needs.
std::vector<std::uint8_t> Stored(const Streamable& object) {
  ObjectStream stream;
  WriteObject(stream, &object);
  return stream.Bytes();
}

TEST(ObjectStream, PrimitivesAndTextsAreLittleEndianAndCounted) {
  ObjectStream out;
  out.PutU16(0x1234);
  out.PutI16(-2);
  out.PutU32(0x01020304);
  out.PutCountedText("ab");
  out.PutCountedText("c", true);
  out.PutFixedText("xy", 3);
  // A counted text has two counts: "ab" gives 3 and 2, the outer one including the inner count
  // byte. With true the outer count is a word, so "c" gives 2, 0, 1. A fixed text has its length
  // and then its full field, so "xy" in 3 is filled up with a 0.
  const std::vector<std::uint8_t> expected = {0x34, 0x12, 0xFE, 0xFF, 4, 3,   2, 1,   3,   2,
                                              'a',  'b',  2,    0,    1, 'c', 2, 'x', 'y', 0};
  EXPECT_EQ(out.Bytes(), expected);
  ObjectStream in(out.Bytes());
  EXPECT_EQ(in.GetU16(), 0x1234);
  EXPECT_EQ(in.GetI16(), -2);
  EXPECT_EQ(in.GetU32(), 0x01020304u);
  EXPECT_EQ(in.GetCountedText(), "ab");
  EXPECT_EQ(in.GetCountedText(true), "c");
  EXPECT_EQ(in.GetFixedText(3), "xy");
  EXPECT_TRUE(in.Ok());
  // Using up the last byte is still fine; only a read past the end gives 0 and clears Ok.
  EXPECT_EQ(in.GetU8(), 0);
  EXPECT_FALSE(in.Ok());
}

TEST(ObjectStream, ForeignTextCountsFail) {
  // In turn: an outer count that is not the inner one plus 1, an outer count with no room for the
  // inner one, a text one character short, and matching counts with no text behind them.
  for (const std::vector<std::uint8_t>& bytes :
       std::vector<std::vector<std::uint8_t>>{{5, 2, 'a', 'b'}, {0}, {3, 2, 'a'}, {200, 199}}) {
    ObjectStream in(bytes);
    EXPECT_EQ(in.GetCountedText(), "");
    EXPECT_FALSE(in.Ok());
  }
}

TEST(ObjectStream, Real6KeepsItsValuesAndBytes) {
  // The first byte is the exponent plus 129 and the top bit of the last byte is the sign. The
  // leading 1 of the mantissa is not stored, so 1.0 and -2.0 have only zeros between.
  EXPECT_EQ(EncodeReal6(1.0), (std::array<std::uint8_t, 6>{129, 0, 0, 0, 0, 0}));
  EXPECT_EQ(EncodeReal6(-2.0), (std::array<std::uint8_t, 6>{130, 0, 0, 0, 0, 0x80}));
  EXPECT_EQ(EncodeReal6(0.0), (std::array<std::uint8_t, 6>{}));
  // These values fit the shorter mantissa exactly. One such as 0.1 would lose bits and not come
  // back equal.
  for (double v : {0.0, 1.0, -1.5, 10.0, 385.0, 0x1p-100, 123456.75}) {
    EXPECT_DOUBLE_EQ(DecodeReal6(EncodeReal6(v)), v);
  }
}

TEST(PrinterCodes, SetCodeParsesNumbersAndCharacters) {
  struct Case {
    const char* text;
    // A std::string, because a plain C text would end at the zero byte that "#" alone produces.
    std::string code;
  };
  // "#" starts a decimal character code that ends at the first other character, so "#65x" is "A"
  // and then "x". Commas only separate, and 300 keeps its low byte, 300 - 256 = 44.
  const Case cases[] = {
      {"#27,#69", "\x1b\x45"}, {"#27,E", "\x1b\x45"},
      {"#65x", "Ax"},          {"#", std::string(1, '\0')},
      {"AB,,C", "ABC"},        {"#300", std::string(1, static_cast<char>(300 & 0xFF))},
  };
  for (const Case& c : cases) {
    PrinterCodes codes;
    codes.SetCode(c.text);
    EXPECT_EQ(codes.Code, c.code) << c.text;
  }
  PrinterCodes longest;
  longest.SetCode(std::string(50, 'x'));
  EXPECT_EQ(longest.Code.size(), PrinterCodes::kMaxCode);
}

TEST(PrinterCodes, AddLookupChangeAndEmit) {
  PrinterCodes codes;
  codes.Add("Reset", "#27,E");
  codes.Add("Fett", "#27,#40,s3B");
  // Two entries make three nodes, as an empty one closes the list.
  EXPECT_TRUE(codes.Next->Next->Name.empty());
  EXPECT_EQ(codes.Next->Next->Next, nullptr);
  // Split in two literals because "E" is a hex digit and would be read as part of the escape.
  EXPECT_EQ(codes.Lookup("Reset"),
            "\x1b"
            "E");
  EXPECT_EQ(codes.Lookup("Nichts"), "");
  codes.Change("Fett", "#27");
  codes.Change("Nichts", "#1");
  std::ostringstream out;
  // An unknown name adds nothing and is no error: "Fett" now gives one escape byte, "Nichts" none,
  // and "Reset" its escape and "E". The earlier Change of "Nichts" did not create an entry either.
  EXPECT_TRUE(codes.Emit("Fett,Nichts,Reset", out));
  EXPECT_EQ(out.str(),
            "\x1b\x1b"
            "E");
}

// Every toolkit type stores and loads back to the same bytes.
class RoundTripTest : public UiTest {};

TEST_F(RoundTripTest, EveryStoreRoundTripsThroughItsLoadConstructor) {
  using Factory = std::function<std::unique_ptr<Streamable>()>;
  // The chains are built by functions because the view that takes one also owns it, so each call
  // needs a new chain.
  auto radios = [] {
    return NewRadio(10, 10, 18, 31, 2, "{E}ins", NewRadio(10, 30, 0, 32, 0, "Zwei", nullptr));
  };
  auto list = [] { return NewNode("eins", NewNode("zwei", NewNode("drei", nullptr))); };
  auto menus = [] {
    auto items = NewItem("Eins", 59, 201, NewItem("Mehr", 0, 0, NewItem("Drei", 61, 203, nullptr)));
    // Hangs a submenu on the second item, so that the stored menu branches as well as running on.
    items->NextItem->Submenu = NewItem("Tief", 60, 202, nullptr);
    return items;
  };
  // A new toolkit type needs a case here. Give its fields values other than the defaults, as a
  // default that was lost in loading would go unnoticed.
  const std::pair<const char*, Factory> cases[] = {
      {"View", [] { return std::make_unique<View>(-5, 2, 30, 40, 18, 7); }},
      {"Group",
       [] {
         auto g = std::make_unique<Group>(0, 0, 100, 100, 0, 3);
         g->Insert(std::make_unique<Button>(1, 2, 30, 20, 30, 4, "{O}k"));
         g->Insert(std::make_unique<Label>(5, 50, 4, 3, 2, 0, 0, "Text"));
         return g;
       }},
      {"Button", [] { return std::make_unique<Button>(1, 2, 80, 20, 30, 4, "{A}bbruch"); }},
      {"IconButton",
       [] { return std::make_unique<IconButton>(5, 5, 0, 9, "window.ico", "Fenster"); }},
      {"WindowIcon", [] { return std::make_unique<WindowIcon>(5, 5, 0, 9, "window.ico", "F"); }},
      {"CheckBox", [] { return std::make_unique<CheckBox>(5, 5, 46, 8, false, "{C}heck"); }},
      {"RadioButton", [&] { return radios(); }},
      {"RadioGroup", [&] { return std::make_unique<RadioGroup>(30, radios()); }},
      {"Label", [] { return std::make_unique<Label>(5, 5, 14, 1, 3, 1, 0, "Gross"); }},
      {"BevelFrame", [] { return std::make_unique<BevelFrame>(1, 1, 50, 50, 0, 1); }},
      {"Panel", [] { return std::make_unique<Panel>(1, 1, 50, 50, 0, 0, 12); }},
      {"SpinControl",
       [] { return std::make_unique<SpinControl>(0, 0, 20, 0, 14, 14, 5, -1.5, 10, 0.5, 17, 16); }},
      {"VScrollBar", [] { return std::make_unique<VScrollBar>(0, 0, 15, 200, 14, 6, 0, 50, 5); }},
      {"HScrollBar", [] { return std::make_unique<HScrollBar>(0, 0, 200, 15, 14, 6, 0, 50, 5); }},
      {"Scroller",
       [] {
         auto s = std::make_unique<Scroller>(0, 0, 200, 100, 0, 6, 1, 2);
         s->MakeControls(10, 2, 20, 3);
         return s;
       }},
      {"StringNode", [&] { return list(); }},
      {"ListBox",
       [&] {
         auto box = std::make_unique<ListBox>(0, 0, 200, 100, 7, true, false, 3, 0, list());
         box->FirstNode->Next->Marked = 1;
         return box;
       }},
      {"Window",
       [] {
         auto w = std::make_unique<Window>(10, 10, 300, 200, 2, 33, "Dialog");
         w->Insert(std::make_unique<CheckBox>(5, 5, 46, 8, true, "{C}"));
         return w;
       }},
      {"DocumentWindow",
       [] {
         auto w = std::make_unique<DocumentWindow>(10, 10, 400, 300, 11005, 0, 63, "Dok", 0, 0);
         w->Insert(std::make_unique<Button>(1, 2, 30, 20, 30, 4, "B"));
         w->InsertFrameView(std::make_unique<Button>(1, 2, 30, 20, 0, 5, "F"));
         return w;
       }},
      {"NotebookPage",
       [] {
         auto page = std::make_unique<NotebookPage>(
             0, 0, 100, 100, std::make_unique<Button>(0, 0, 40, 14, 18, 100, "{E}"));
         page->NextPage = std::make_unique<NotebookPage>(
             0, 0, 100, 100, std::make_unique<Button>(42, 0, 80, 14, 0, 101, "Z"));
         return page;
       }},
      {"Notebook",
       [] {
         auto book = std::make_unique<Notebook>(0, 0, 300, 200, 0, 0);
         book->AddPage("{E}ins", 18, 100);
         book->AddPage("{Z}wei", 44, 101);
         book->InsertIntoPage(std::make_unique<Button>(1, 2, 30, 20, 30, 4, "B"), 101);
         book->ShowPage(101);
         return book;
       }},
      {"MenuItem", [&] { return menus(); }},
      {"MenuButton",
       [&] { return std::make_unique<MenuButton>(5, 5, 0, 20, 38, 200, "{L}aden", menus()); }},
      {"MessageBox",
       [] {
         return std::make_unique<MessageBox>(
             100, 100, 300, 200, std::make_unique<Label>(110, 130, 0, 0, 1, 0, 0, "Fehler"), 3);
       }},
      {"Validator",
       [] {
         auto v = std::make_unique<Validator>();
         v->SetRange(-1.5, 20);
         v->Template = "00S";
         return v;
       }},
      {"Clipboard",
       [] {
         auto clip = std::make_unique<Clipboard>();
         // The 0 in the middle shows that the block goes by its length and does not end like a
         // text.
         clip->SetBlock(std::vector<std::uint8_t>{1, 2, 0, 255});
         return clip;
       }},
      {"Editor",
       [] {
         auto e = std::make_unique<Editor>(0, 0, 200, 100, 18, 7, 4, 30, 3, 0);
         e->SetTextZ("zwei Zeilen Text, die in zwei Reihen reichen");
         e->SetValidator(0, 0, "0S", Validator::Codes(48, 90));
         e->SetSideButton(std::make_unique<Button>(0, 0, 10, 10, 0, 0, "v"));
         return e;
       }},
      {"ComboBox",
       [&] {
         auto combo = std::make_unique<ComboBox>(0, 0, 150, 0, 9, 40, list());
         combo->SetText("sin(x)");
         return combo;
       }},
      {"PrinterCodes",
       [] {
         auto codes = std::make_unique<PrinterCodes>();
         codes->Add("Reset", "#27,E");
         return codes;
       }},
      {"Application",
       [] {
         auto application = std::make_unique<Application>();
         application->InsertWindow(
             std::make_unique<DocumentWindow>(0, 0, 639, 479, 11000, 0, 33, "Haupt", 0, 0));
         application->Codes->Add("Fett", "#27,#40");
         static_cast<Clipboard&>(*application->Clip).SetText(std::vector<std::uint8_t>{'a', 'b'});
         return application;
       }},
  };
  for (const auto& [name, make] : cases) {
    const auto original = make();
    const auto bytes = Stored(*original);
    ObjectStream in(bytes);
    const auto loaded = ReadObject(in);
    ASSERT_TRUE(in.Ok()) << name;
    ASSERT_NE(loaded, nullptr) << name;
    // Bytes left over would mean that loading reads fewer fields than storing writes.
    EXPECT_TRUE(in.AtEnd()) << name;
    EXPECT_EQ(loaded->TypeId(), original->TypeId()) << name;
    // Comparing bytes covers every stored field at once, but a field that Store leaves out is not
    // noticed.
    EXPECT_EQ(Stored(*loaded), bytes) << name;
    // Every shortened stream fails cleanly.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
      // The cut runs from 0 to one byte less than the whole, so each shorter beginning is tried
      // once and none may give a half-built object.
      ObjectStream shortStream(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut));
      EXPECT_EQ(ReadObject(shortStream), nullptr) << name << " cut at " << cut;
    }
    // The Application case may have changed this shared pointer, so it is set again for the next
    // round.
    Windowing().App = app.get();
  }
}

TEST_F(RoundTripTest, LoadedViewsKeepTheirValues) {
  auto group = std::make_unique<RadioGroup>(
      30, NewRadio(10, 10, 18, 31, 2, "Eins", NewRadio(10, 30, 0, 32, 2, "Zwei", nullptr)));
  // 32 is the number of the second button, so a load that fell back to the first one would be
  // noticed.
  group->SetData(std::uint16_t{32});
  ObjectStream in(Stored(*group));
  auto loaded = ReadObjectAs<RadioGroup>(in);
  ASSERT_NE(loaded, nullptr);
  DataRecord record;
  loaded->GetData(record);
  // std::get throws if the record holds another type, so this checks the kind of data as well as
  // its value.
  EXPECT_EQ(std::get<std::uint16_t>(record), 32);
  EXPECT_EQ(loaded->X1, group->X1);
}

TEST_F(RoundTripTest, HostileStreamsFailWithoutHarm) {
  // The first two bytes are the type number, low byte first: 0x39, 0x30 is 0x3039. Counts and
  // lengths come before the data they announce, so the reader cannot take them as proof that the
  // data is there.
  const std::vector<std::vector<std::uint8_t>> streams = {
      {},
      {0x39, 0x30},              // an unregistered type
      {0x10, 0x27, 0xFF, 0xFF},  // a view list of 65535 views and nothing else
      {0x1F, 0x27, 0, 0xFF},     // printer codes with a name longer than 30
  };
  for (const auto& bytes : streams) {
    ObjectStream in(bytes);
    EXPECT_EQ(ReadObject(in), nullptr);
  }
  // Groups nested deeper than any window: the reader stops at its depth limit.
  ObjectStream deep;
  // Each round opens a group whose list announces one view, and the next round supplies that view
  // as another group. This gives 200 levels, none of them finished.
  for (int i = 0; i < 200; ++i) {
    deep.PutU16(type_id::kGroup);
    // Store writes the fields without a type number, which lets the group's own number stand in
    // front of them.
    View(0, 0, 1, 1, 0, 0).Store(deep);
    deep.PutU16(0);
    deep.PutU8(1);
    deep.PutU16(type_id::kViewList);
    deep.PutU16(1);
  }
  ObjectStream in(deep.Bytes());
  EXPECT_EQ(ReadObject(in), nullptr);
  EXPECT_FALSE(in.Ok());
  EXPECT_EQ(Windowing().App, app.get());
}

TEST_F(RoundTripTest, ARefusedApplicationLeavesTheRunningOneInPlace) {
  // A whole application where the clipboard belongs, then a window list that breaks off.
  ObjectStream stream;
  stream.PutU16(type_id::kApplication);
  {
    const Application nested;
    WriteObject(stream, &nested);
  }
  stream.PutU16(type_id::kWindowList);
  // Announces one window that never follows, so the load fails only after the nested application
  // has been read.
  stream.PutU16(1);
  // Set after the block above, since making and destroying the nested application may have changed
  // these pointers.
  Windowing().App = app.get();
  Windowing().Clip = app->Clip.get();
  auto* pressed = Add(std::make_unique<Button>(10, 10, 90, 30, 0, 7, "OK"));
  // Gives the shared event state something to lose; a failed load that cleared the list would show
  // below.
  Event().PressedViews.push_back(pressed);
  ObjectStream in(stream.Bytes());
  EXPECT_EQ(ReadObject(in), nullptr);
  EXPECT_EQ(Windowing().App, app.get());
  EXPECT_EQ(Windowing().Clip, app->Clip.get());
  EXPECT_EQ(Event().PressedViews, std::vector<View*>{pressed});
  // The list holds a plain pointer to a button that the window owns, so it must not outlive this
  // test.
  Event().PressedViews.clear();
}

TEST_F(RoundTripTest, CorruptedBytesNeverCrashTheReader) {
  auto window = std::make_unique<DocumentWindow>(10, 10, 400, 300, 11005, 0, 63, "Dok", 0, 0);
  auto book = std::make_unique<Notebook>(0, 0, 300, 200, 0, 0);
  book->AddPage("{E}ins", 18, 100);
  // The window mixes nested pages, chains, a menu and a validator, so that the altered bytes also
  // hit counts, type numbers and links.
  book->InsertIntoPage(std::make_unique<ListBox>(0, 0, 100, 60, 7, false, false, 1, 0,
                                                 NewNode("a", NewNode("b", nullptr))),
                       100);
  window->Insert(std::move(book));
  window->Insert(std::make_unique<RadioGroup>(30, NewRadio(1, 1, 0, 31, 2, "x", nullptr)));
  window->Insert(std::make_unique<MenuButton>(
      5, 5, 0, 20, 0, 200, "M", NewItem("a", 59, 201, NewItem("b", 60, 202, nullptr))));
  auto combo = std::make_unique<ComboBox>(0, 30, 100, 0, 9, 8, NewNode("a", nullptr));
  combo->SetValidator(0, 0, "0", Validator::Codes(32, 90));
  window->Insert(std::move(combo));
  const auto bytes = Stored(*window);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    for (std::uint8_t value : {std::uint8_t{0}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
      // A new copy each time, so exactly one byte differs from the good stream.
      auto corrupt = bytes;
      corrupt[i] = value;
      ObjectStream in(corrupt);
      auto loaded = ReadObject(in);
      // Either result is allowed, as some changes only alter a value. An object that did load is
      // stored again, which walks through its parts and would trip over a broken one.
      if (loaded) Stored(*loaded);
    }
  }
  EXPECT_EQ(Windowing().App, app.get());
}

TEST_F(RoundTripTest, SettingsRoundTripAndAShortFileChangesNothing) {
  ColorScheme()[scheme::kText] = 9;
  Windowing().PrinterPort = "LPT2";
  std::stringstream file;
  ASSERT_TRUE(app->WriteSettings(file));
  EXPECT_EQ(file.str().size(), 2048u);
  // Changes both settings again, so the values expected at the end can only come from the file.
  ColorScheme()[scheme::kText] = 0;
  Windowing().PrinterPort = "LPT1";
  std::stringstream shortFile(file.str().substr(0, 1000));
  EXPECT_FALSE(app->ReadSettings(shortFile));
  EXPECT_EQ(ColorScheme()[scheme::kText], 0);
  // Taking a copy with str() did not move the read position, so this still starts at the first
  // byte.
  ASSERT_TRUE(app->ReadSettings(file));
  EXPECT_EQ(ColorScheme()[scheme::kText], 9);
  EXPECT_EQ(Windowing().PrinterPort, "LPT2");
}

}  // namespace
}  // namespace vdx::toolkit
