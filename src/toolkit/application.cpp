/*
 * Starts and stops the graphics device, keeps the application's windows and turns keys and clicks
 * into steps that the windows handle. The window list runs from back to front: drawing goes up
 * from its start, the search for a clicked window down from its end, and Raise moves a window to
 * the end. ActivateWindow copies the active window's origin, insets and viewport into the shared
 * Windowing() state, so it follows a change of Active before that window draws or handles an
 * event. StartToolkit resets that state, so an Application is created after it and handed to
 * StopToolkit at the end.
 */
#include "application.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "editor.h"
#include "icons.h"
#include "input.h"
#include "palette_file.h"
#include "platform/graphics_device.h"
#include "platform/services.h"
#include "toolkit_state.h"
#include "video_palette.h"
#include "window.h"

namespace vdx::toolkit {

namespace {

using platform::Device;

constexpr int kMaxWindows = 1024;
// The settings block is these three parts, 2048 bytes in all, with the port in the middle: one
// length byte, then 255 bytes of text filled up with zeros.
constexpr std::size_t kSchemeBytes = 256;
constexpr std::size_t kPortBytes = 256;
constexpr std::size_t kRgbBytes = 1536;

// Decides when a loop ends once the platform asked to quit: no new input comes, waiting keys
// still make steps and one more step takes a click already seen, but a button still held
// makes no more. Invariant: at most one step without a key after the request.
class QuitGate {
 public:
  // With a button held after the request, the first call lets one step through and the second ends
  // the loop. Waiting keys pass in either case and do not use up that last step.
  bool Ends(const StepInput& input) {
    if (!platform::QuitRequested() || input.key) return false;
    if (!input.Any() || lastStepTaken_) return true;
    lastStepTaken_ = true;
    return false;
  }

 private:
  bool lastStepTaken_ = false;
};

// A shared edge is enough to fail: an outer window from 10 to 60 does not cover an inner one that
// also starts at 10.
bool StrictlyAround(const Window& outer, const Window& inner) {
  return outer.X1 < inner.X1 && outer.Y1 < inner.Y1 && outer.X2 > inner.X2 && outer.Y2 > inner.Y2;
}

}  // namespace

// WindowList

WindowList::WindowList() = default;
WindowList::~WindowList() = default;
WindowList::WindowList(WindowList&&) noexcept = default;
WindowList& WindowList::operator=(WindowList&&) noexcept = default;

WindowList::WindowList(ObjectStream& stream) {
  ReadCountedObjects(stream, kMaxWindows, Items);
}

void WindowList::Store(ObjectStream& stream) const {
  WriteCountedObjects(stream, Items);
}

// Application

Application::Application()
    : Clip(std::make_unique<Clipboard>()), Codes(std::make_unique<PrinterCodes>()) {
  Windowing().Clip = Clip.get();
  platform::MouseSetPosition(5, 5);
  Windowing().App = this;
}

// Reads the objects in the order Store writes them: clipboard, windows, printer codes. The two
// must change together.
Application::Application(ObjectStream& stream) {
  Clip = ReadObjectAs<Clipboard>(stream);
  if (auto list = ReadObjectAs<WindowList>(stream)) Windows.Items = std::move(list->Items);
  Codes = ReadObjectAs<PrinterCodes>(stream);
  if (!Codes) Codes = std::make_unique<PrinterCodes>();
  // A failed load must not take the running application's place, nor one inside another
  // object, which may still be refused.
  if (!stream.Ok() || stream.Depth() > 1) return;
  Windowing().CurrentWindow = nullptr;
  Windowing().Clip = Clip.get();
  Windowing().App = this;
}

Application::~Application() {
  // The pressed views are the running application's, not those of one that never ran.
  if (Windowing().App == this) {
    // The windows still exist here, since members are destroyed only after this body.
    ReleasePressedViews();
    Windowing().App = nullptr;
  }
  // Another application may have put its own clipboard there since; only a pointer to the one
  // about to be freed is cleared.
  if (Windowing().Clip == Clip.get()) Windowing().Clip = nullptr;
}

void Application::Store(ObjectStream& stream) const {
  WriteObject(stream, Clip.get());
  WriteObject(stream, &Windows);
  WriteObject(stream, Codes.get());
}

bool Application::WriteSettings(std::ostream& out) const {
  const PaletteFileBytes palette = EncodePaletteFile(ColorScheme(), RgbTable());
  std::vector<char> bytes(palette.begin(), palette.begin() + kSchemeBytes);
  const std::string& port = Windowing().PrinterPort;
  // A port of 4 characters gives the byte 4, the characters and 251 zeros; text beyond 255
  // characters is cut off, as the length must fit the byte.
  bytes.push_back(static_cast<char>(std::min<std::size_t>(port.size(), 255)));
  for (std::size_t i = 0; i < kPortBytes - 1; ++i) bytes.push_back(i < port.size() ? port[i] : 0);
  bytes.insert(bytes.end(), palette.begin() + kSchemeBytes, palette.end());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool Application::ReadSettings(std::istream& in) {
  std::vector<char> bytes(kSchemeBytes + kPortBytes + kRgbBytes);
  // The whole block is read before anything is changed, so a short file leaves the current
  // settings alone.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  PaletteFileBytes palette{};
  std::copy_n(bytes.begin(), kSchemeBytes, palette.begin());
  std::copy_n(bytes.begin() + kSchemeBytes + kPortBytes, kRgbBytes, palette.begin() + kSchemeBytes);
  DecodePaletteFile(palette, ColorScheme(), RgbTable());
  // Unsigned, or a length above 127 would turn negative where char is signed. The largest, 255,
  // ends the text at byte 512, just where the RGB part begins.
  const auto length = static_cast<std::uint8_t>(bytes[kSchemeBytes]);
  Windowing().PrinterPort.assign(bytes.begin() + kSchemeBytes + 1,
                                 bytes.begin() + kSchemeBytes + 1 + length);
  ApplyRgbTable();
  return true;
}

// The first window is opened, becomes the active one and gives the main window number. Later ones
// only join the end of the list; they are neither opened nor activated here.
void Application::InsertWindow(std::unique_ptr<Window> window) {
  if (!window) return;
  if (Windows.Items.empty()) {
    window->Open = true;
    Active = window.get();
    Windowing().MainWindowNumber = window->CommandNo;
    ActivateWindow();
  }
  Windows.Items.push_back(std::move(window));
}

void Application::InsertInto(std::unique_ptr<View> view, std::uint16_t windowNumber) {
  if (Window* window = WindowByNumber(windowNumber)) window->Insert(std::move(view));
}

void Application::SetDataOf(std::uint16_t windowNumber, std::uint16_t command,
                            const DataRecord& record) {
  if (Window* window = WindowByNumber(windowNumber)) window->SetDataOf(command, record);
}

void Application::GetDataOf(std::uint16_t windowNumber, std::uint16_t command, DataRecord& record) {
  if (Window* window = WindowByNumber(windowNumber)) window->GetDataOf(command, record);
}

void Application::ReleasePressed() {
  ReleasePressedViews();
}

void Application::Help(std::uint16_t) {}

// Neither draws nor reorders anything. A window from X1 = 10 to X2 = 200 with insets of 3 on the
// left and right gets a viewport from 13 to 197.
void Application::ActivateWindow() {
  if (!Active) return;
  auto& windowing = Windowing();
  const Insets insets = Active->ClientInsets();
  windowing.OriginX = Active->OriginX;
  windowing.OriginY = Active->OriginY;
  windowing.WindowX = Active->X1;
  windowing.WindowY = Active->Y1;
  windowing.ClientInsets = insets;
  windowing.CurrentWindow = Active;
  SetViewport(Active->X1 + insets.left, Active->Y1 + insets.top, Active->X2 - insets.right,
              Active->Y2 - insets.bottom);
}

void Application::Raise(Window* window) {
  auto& items = Windows.Items;
  const auto hit = std::find_if(items.begin(), items.end(),
                                [window](const auto& item) { return item.get() == window; });
  if (hit == items.end()) return;
  // Raising B in A, B, C, D gives A, C, D, B: the others keep their order.
  std::rotate(hit, hit + 1, items.end());
}

void Application::SelectWindow(std::uint16_t number) {
  Window* window = WindowByNumber(number);
  if (!window) return;
  const bool wasActive = window == Active;
  window->Open = true;
  Active = window;
  ActivateWindow();
  // A window that is active already is not drawn again, but it still handles the event below.
  if (!wasActive) {
    Raise(window);
    window->Draw();
  }
  window->HandleEvent();
}

void Application::DispatchAtMouse() {
  auto& event = Event();
  Window* remembered = Active;
  // Null marks a search without a hit; the remembered window then gets the event.
  Active = nullptr;
  // A step begun by a key alone has no button down, so button 1 stands in for it.
  if (event.MouseButtons == 0) event.MouseButtons = 1;
  auto& items = Windows.Items;
  // From the end, so that of overlapping windows the one in front wins.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if ((*it)->IsHit() && (*it)->Open) {
      Active = it->get();
      break;
    }
  }
  PollMouse();
  if (!Active) {
    Active = remembered;
    if (Active) {
      ActivateWindow();
      Active->HandleEvent();
    }
    return;
  }
  ActivateWindow();
  if (Active != remembered) {
    // The front window needs no redraw. This is asked before Raise, after which Active would be at
    // the back of the list in either case.
    if (Active != items.back().get()) Active->Draw();
    Raise(Active);
  }
  PollMouse();
  Active->HandleEvent();
}

std::uint16_t Application::MaxWindowNumber(const WindowList& list) const {
  std::uint16_t largest = 0;
  for (const auto& window : list.Items) largest = std::max(largest, window->CommandNo);
  return largest;
}

void Application::RedrawAll() {
  auto& items = Windows.Items;
  Window* last = nullptr;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Window& window = *items[i];
    if (!window.Open) continue;
    const bool covered = std::any_of(
        items.begin() + static_cast<std::ptrdiff_t>(i) + 1, items.end(),
        [&window](const auto& later) { return later->Open && StrictlyAround(*later, window); });
    if (covered) continue;
    window.Draw();
    last = &window;
  }
  // The open window nearest the front has no open one after it to cover it, so it is the last one
  // drawn. Closed windows may still follow it in the list, hence the Raise.
  if (last && last != Active) {
    Raise(last);
    Active = last;
  }
  // Runs after the drawing so that the shared origin and viewport end up as those of Active.
  if (Active) {
    ActivateWindow();
    return;
  }
  auto& windowing = Windowing();
  windowing.OriginX = windowing.OriginY = windowing.WindowX = windowing.WindowY = 0;
  windowing.ClientInsets = {};
}

void Application::ToggleCommand(std::uint16_t command) {
  for (const auto& window : Windows.Items) window->ToggleCommand(command);
}

// Called after the active window's CommandHook has seen the command; clearing it keeps it from
// being met again in the next step.
void Application::HandleCommand() {
  Event().Command = 0;
  Event().CommandSource = nullptr;
}

void Application::Idle() {}

StepInput Application::WaitingInput() {
  // Looked at once a pass: a key that arrives later belongs to the next step.
  const bool key = KeyIsWaiting();
  return {key, Event().MouseButtons != 0};
}

void Application::Run() {
  auto& event = Event();
  Windowing().WheelWindow = Active;
  PollForInput();
  // The first pass works on the position just remembered: a press it showed is not lost.
  bool polled = true;
  QuitGate quit;
  while (!event.EndModal) {
    // The last step may have changed Active, so the wheel's target is set anew before polling.
    Windowing().WheelWindow = Active;
    if (!polled) PollForInput();
    polled = false;
    Idle();
    const StepInput input = WaitingInput();
    if (quit.Ends(input)) {
      event.EndModal = true;
      continue;
    }
    if (!input.Any()) continue;
    BeginStep(input.key);
    PollMouse();
    DispatchAtMouse();
    if (Active) {
      Active->CommandHook();
      HandleCommand();
    }
    event.DrawNow = true;
    ReleasePressed();
    event.DrawNow = false;
    EndStep();
  }
}

// Input goes straight to the dialog without a search for the window under the mouse, and the
// dialog need not be in the window list.
void Application::ExecModal(Window& dialog) {
  auto& event = Event();
  Windowing().App = this;
  // A dialog opened from within a step takes its own steps from the live devices.
  FollowLivePointer();
  WheelScope wheel(&dialog);
  QuitGate quit;
  while (!event.EndModal) {
    PollForInput();
    Idle();
    const StepInput input = WaitingInput();
    if (quit.Ends(input)) break;
    if (!input.Any()) continue;
    BeginStep(input.key);
    dialog.HandleEvent();
    // A dialog that ended itself while handling the event gets no further hook.
    if (!event.EndModal) dialog.CommandHook();
    ReleasePressed();
    EndStep();
  }
  // Cleared so that the loop the dialog was opened from goes on. After a quit request that loop
  // ends through its own QuitGate.
  event.EndModal = false;
}

// When windows share a number, the one furthest back is found, so Raise can change the answer.
Window* Application::FindWindow(const WindowList& list, std::uint16_t number) const {
  for (const auto& window : list.Items) {
    if (window->CommandNo == number) return window.get();
  }
  return nullptr;
}

Window* Application::WindowByNumber(std::uint16_t number) const {
  return FindWindow(Windows, number);
}

// Ownership passes from one window to the other. toNumber should name a window, or the view is
// destroyed with InsertInto's argument.
void Application::MoveView(View* view, std::uint16_t fromNumber, std::uint16_t toNumber) {
  Window* from = WindowByNumber(fromNumber);
  if (!from) return;
  std::unique_ptr<View> taken = from->Children().Remove(view);
  if (!taken) return;
  // With three children and Current at 2, removing one leaves indices 0 and 1, so Current goes
  // back to 0.
  if (from->Current() >= from->Children().Count()) from->Current() = 0;
  InsertInto(std::move(taken), toNumber);
}

void Application::SetKindRange(Group& group, std::uint16_t firstCommand, std::uint16_t lastCommand,
                               std::uint8_t kind) {
  // The counter is wider than the commands: a 16-bit one would wrap from 65535 to 0 and never pass
  // a lastCommand of 65535.
  for (unsigned command = firstCommand; command <= lastCommand; ++command) {
    if (View* view = group.FindByCommand(static_cast<std::uint16_t>(command))) {
      view->SetKind(kind);
    }
  }
}

void RedrawAllKeepingCommands() {
  Application* app = Windowing().App;
  if (!app) return;
  CommandsKept kept;
  app->RedrawAll();
}

// Start and stop

bool StartToolkit(std::string_view driverPath) {
  auto& device = Device();
  // A device that is open already is used as it is; a failed opening returns before any shared
  // state is touched.
  if (!device.IsOpen() && !device.OpenDevice(driverPath)) return false;
  ReadHardwarePalette();
  Event() = EventRecord{};
  // A fresh state also drops the App and Clip pointers, which Application's constructor sets.
  Windowing() = WindowingState{};
  auto& windowing = Windowing();
  windowing.MaxX = platform::GraphicsDevice::kWidth - 1;
  windowing.MaxY = platform::GraphicsDevice::kHeight - 1;
  windowing.DeviceOpen = true;
  ChooseDrawVariants();
  SetViewport(1, 1, windowing.MaxX, windowing.MaxY);
  LoadIcons();
  // The fill starts at 0, 0, outside the viewport that begins at 1, 1, so it is done in the
  // screen's viewport and the other is set again afterwards.
  SetScreenViewport();
  FillArea(0, 0, windowing.MaxX, windowing.MaxY, SchemeColor(scheme::kBackground));
  SetViewport(1, 1, windowing.MaxX, windowing.MaxY);
  LoadPaletteFile();
  return true;
}

void StopToolkit(std::unique_ptr<Application> app) {
  FreeIcons();
  // Destroyed while the device is still open, because the destructor releases pressed views; the
  // palette is likewise restored before closing.
  app.reset();
  RestoreStartupPalette();
  Device().CloseDevice();
  Windowing().DeviceOpen = false;
}

}  // namespace vdx::toolkit
