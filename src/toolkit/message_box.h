#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "controls.h"

namespace vdx::toolkit {

namespace box_buttons {
inline constexpr std::uint8_t kOk = 1;
inline constexpr std::uint8_t kCancel = 2;
}  // namespace box_buttons

// A modal box titled "MESSAGE" with a body and OK and/or Cancel, in screen coordinates.
// Invariants: the box, its buttons and its body are Fixed; a button exists exactly when its
// bit of Buttons is set; Behind holds the screen under the box while it is shown, or nothing
// when there was no memory for it.
class MessageBox : public View {
 public:
  MessageBox(int x1, int y1, int x2, int y2, std::unique_ptr<View> body, std::uint8_t buttons);
  explicit MessageBox(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kMessageBox; }
  void SetUnanchored(bool) override { Unanchored = true; }
  void Draw() override;
  void Erase() override;
  // Runs the box until one of its buttons is pressed: PendingCommand and Command are then
  // 10002 (OK) or 10003 (Cancel). A box without buttons returns at once and stays shown.
  void Press() override;
  void Store(ObjectStream& stream) const override;

  std::uint8_t Buttons;
  std::unique_ptr<View> Body;
  std::unique_ptr<Button> CancelButton;
  std::unique_ptr<Button> OkButton;
  std::vector<std::uint8_t> Behind;

 private:
  void MakeButtons();
  template <class F>
  void ForButtons(F f) {
    if (OkButton) f(*OkButton);
    if (CancelButton) f(*CancelButton);
  }
};

}  // namespace vdx::toolkit
