#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printer_codes.h"
#include "stream.h"
#include "view.h"

namespace vdx::toolkit {

class Window;

// The application's windows in stacking order, the topmost last.
class WindowList : public Streamable {
 public:
  WindowList();
  explicit WindowList(ObjectStream& stream);
  // Out of line: Window is complete only where the list is built and destroyed.
  ~WindowList() override;
  WindowList(WindowList&&) noexcept;
  WindowList& operator=(WindowList&&) noexcept;

  std::uint16_t TypeId() const override { return type_id::kWindowList; }
  void Store(ObjectStream& stream) const override;

  std::vector<std::unique_ptr<Window>> Items;
};

// The input waiting when a pass of a loop looks: a key, a button held.
struct StepInput {
  bool key = false;
  bool button = false;
  bool Any() const { return key || button; }
};

// Polls the input devices and routes each input step to a window. Invariants: Active is a
// window of Windows or null; the toolkit's Application pointer names this object from its
// construction on (and after ExecModal).
class Application : public Streamable {
 public:
  Application();
  explicit Application(ObjectStream& stream);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  std::uint16_t TypeId() const override { return type_id::kApplication; }

  // The colour scheme (256 bytes), the printer port (256 bytes) and the RGB table (1536).
  virtual bool WriteSettings(std::ostream& out) const;
  // Nothing changes unless all three blocks were read.
  virtual bool ReadSettings(std::istream& in);
  virtual void InsertWindow(std::unique_ptr<Window> window);
  virtual void InsertInto(std::unique_ptr<View> view, std::uint16_t windowNumber);
  virtual void SetDataOf(std::uint16_t windowNumber, std::uint16_t command,
                         const DataRecord& record);
  virtual void GetDataOf(std::uint16_t windowNumber, std::uint16_t command, DataRecord& record);
  virtual void ReleasePressed();
  virtual void Help(std::uint16_t context);
  // Input the toolkit refuses (a text to insert that the code page cannot hold): the program
  // says so its way.
  virtual void InputRefused() {}
  virtual void ActivateWindow();
  virtual void SelectWindow(std::uint16_t number);
  virtual void DispatchAtMouse();
  virtual std::uint16_t MaxWindowNumber(const WindowList& list) const;
  virtual void RedrawAll();
  virtual void ToggleCommand(std::uint16_t command);
  virtual void HandleCommand();
  virtual void Idle();
  virtual void Run();
  virtual void ExecModal(Window& dialog);
  virtual Window* FindWindow(const WindowList& list, std::uint16_t number) const;
  virtual Window* WindowByNumber(std::uint16_t number) const;
  virtual void MoveView(View* view, std::uint16_t fromNumber, std::uint16_t toNumber);
  virtual void SetKindRange(Group& group, std::uint16_t firstCommand, std::uint16_t lastCommand,
                            std::uint8_t kind);
  void Store(ObjectStream& stream) const override;

  Window* Active = nullptr;
  WindowList Windows;
  std::unique_ptr<Streamable> Clip;
  std::unique_ptr<PrinterCodes> Codes;

 private:
  void Raise(Window* window);
  // What the next input step would begin with.
  static StepInput WaitingInput();
};

// The application's RedrawAll, keeping the step's command (CommandsKept), which drawing
// clears; nothing without an application.
void RedrawAllKeepingCommands();

// Opens the device (unless open), keeps the start-up palette, resets the toolkit's state,
// loads the icons, clears the screen and reads "palette.dat". False when the device cannot
// be opened.
bool StartToolkit(std::string_view driverPath = {});
// Frees the icons, disposes the application, restores the palette and closes the device.
void StopToolkit(std::unique_ptr<Application> app = nullptr);
// The stream types of the toolkit, 50 and 10000 to 10031.
void RegisterToolkitTypes();

}  // namespace vdx::toolkit
