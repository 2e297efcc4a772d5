#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "controls.h"
#include "scroll.h"
#include "view.h"

namespace vdx::toolkit {

namespace window_flag {
inline constexpr std::uint8_t kClose = 1;
inline constexpr std::uint8_t kMove = 2;
inline constexpr std::uint8_t kResize = 4;
inline constexpr std::uint8_t kHBar = 8;
inline constexpr std::uint8_t kVBar = 16;
inline constexpr std::uint8_t kTitleBar = 32;
}  // namespace window_flag

// A group with a frame, a title and frame buttons, in screen coordinates; its number is its
// CommandNo. Invariants: both frame buttons exist and are Fixed; a button whose flag is not
// set is disabled; the client area starts at (X1 + 2, Y1 + 17).
class Window : public Group {
 public:
  Window(int x1, int y1, int x2, int y2, std::uint8_t style, std::uint8_t flags,
         std::string_view title);
  explicit Window(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kWindow; }
  void Draw() override;
  void Press() override { HandleEvent(); }
  void Store(ObjectStream& stream) const override;
  void Insert(std::unique_ptr<View> view) override;
  void HandleEvent() override;
  void HelpHook() override { Close(); }
  Insets ClientInsets() const override { return {2, 17, 2, 2}; }

  virtual void MakeFrameButtons();
  virtual void SetTitle(std::string_view text);
  virtual void DrawBody();
  virtual void UseClientViewport();
  virtual void CommandHook() {}
  virtual void Close();
  virtual void Move();

  std::string Title;
  std::uint8_t Style;
  std::uint8_t Flags;
  bool Open = false;
  int OriginX = 0, OriginY = 0;
  std::unique_ptr<Button> CloseButton;
  std::unique_ptr<Button> MoveButton;

 protected:
  // The frame of Draw: ReleasePressed, frame, title and frame buttons.
  void DrawFrame();
  bool FrameButtonHit(const std::unique_ptr<Button>& button, std::uint8_t flag) const;
  // The index of the step's hit view among the children, or -1.
  int HitIndex();
};

// A window with client insets, a scroll origin with scroll bars, a resize button, views in
// the frame and (unless it is the desktop) an icon on the desktop. Invariants: the insets
// include the 17-pixel additions of the title bar and the bars its flags show; the frame
// buttons and bars lie in screen coordinates and are Fixed.
class DocumentWindow : public Window {
 public:
  static constexpr int kMinSize = 100;  // X2 - X1 and Y2 - Y1 at least

  DocumentWindow(int x1, int y1, int x2, int y2, std::uint16_t number, std::uint8_t style,
                 std::uint8_t flags, std::string_view title, int iconX, int iconY);
  explicit DocumentWindow(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kDocumentWindow; }
  void Draw() override;
  void HandleEvent() override;
  void Store(ObjectStream& stream) const override;
  void Move() override;
  void Insert(std::unique_ptr<View> view) override;
  void Close() override;
  void MakeFrameButtons() override;
  void DrawBody() override;
  Insets ClientInsets() const override;

  virtual void SetInsets(int left, int top, int right, int bottom);
  virtual void SetFlags(std::uint8_t flags);
  virtual void InsertFrameView(std::unique_ptr<View> view);
  virtual void Resize();
  virtual void ScrollTo(int x, int y);

  void UseClient();

  int InsetLeft = 3, InsetTop = 3, InsetRight = 5, InsetBottom = 5;
  std::unique_ptr<HScrollBar> HBar;
  std::unique_ptr<VScrollBar> VBar;
  std::unique_ptr<Button> ResizeButton;
  std::unique_ptr<Group> FrameViews;

 private:
  void AddFlagInsets(int sign);
  void UseWindowRect();
  bool PointerInClient() const;
  void DragResizeOutline();
};

// Keeps the screen under the view (8 pixels wider on each side) for the next Close; without
// memory for it, Close redraws all windows instead.
void SaveUnder(const View& view);

}  // namespace vdx::toolkit
