#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "view.h"

namespace vdx::toolkit {

// Texts of views hold at most this many code page 437 characters.
inline constexpr std::size_t kMaxText = 255;
// The text cut to kMaxText characters.
std::string CutText(std::string_view text);

// A push button. Invariants: Pressed is 0 or 1 and is the button's data value; Align 0 left,
// 1 centred, 2 right (any other value shows no caption).
class Button : public View {
 public:
  Button(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo,
         std::string_view text);
  explicit Button(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kButton; }
  void SetData(const DataRecord& record) override;
  void GetData(DataRecord& record) const override;
  void Draw() override;
  void Press() override;
  void Release() override;
  void Store(ObjectStream& stream) const override;
  virtual void SetText(std::string_view text);

  std::string Text;
  std::uint8_t Pressed = 0;
  std::uint8_t Align = 1;
};

// An icon over a caption. Invariant: IconName is upper case; the image is looked up by it
// in the loaded icons whenever it is drawn.
class IconButton : public View {
 public:
  IconButton(int x, int y, std::uint16_t hotKey, std::uint16_t commandNo, std::string_view iconName,
             std::string_view caption);
  explicit IconButton(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kIconButton; }
  void Draw() override;
  void Press() override;
  void Store(ObjectStream& stream) const override;
  virtual void DragIcon();
  virtual void SetIcon(std::string_view iconName, std::string_view caption);

  const std::vector<std::uint8_t>* Image() const;

  std::string Caption;
  std::string IconName;
};

// The desktop icon of a document window: pressing it opens the window its command names.
class WindowIcon : public IconButton {
 public:
  using IconButton::IconButton;
  std::uint16_t TypeId() const override { return type_id::kWindowIcon; }
  void Press() override;
};

// Invariant: Checked is 0 or 1 and is the data value.
class CheckBox : public View {
 public:
  CheckBox(int x, int y, std::uint16_t hotKey, std::uint16_t commandNo, bool labelRight,
           std::string_view text);
  explicit CheckBox(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kCheckBox; }
  void SetData(const DataRecord& record) override;
  void GetData(DataRecord& record) const override;
  void Draw() override;
  void Erase() override;
  void Press() override;
  void Store(ObjectStream& stream) const override;

  std::uint8_t Checked = 0;
  bool LabelRight;
  std::string Text;
};

// One button of a radio chain; Pressed is its selected state, Align its label side (0 left
// of the circle). Invariant: the chain through NextRadio is finite and owned link by link.
class RadioButton : public Button {
 public:
  RadioButton(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo,
              std::string_view text);
  // Reads this button and the buttons that follow it.
  explicit RadioButton(ObjectStream& stream);
  ~RadioButton() override;

  std::uint16_t TypeId() const override { return type_id::kRadioButton; }
  void Draw() override;
  void Erase() override;
  void Store(ObjectStream& stream) const override;

  // The selection dot, in the "on" colour when selected.
  void DrawDot() const;

  std::unique_ptr<RadioButton> NextRadio;

 protected:
  // The following button: what is done to one button is done to the ones after it.
  void ForEachPart(const std::function<void(View&)>& visit) override;

 private:
  struct SingleTag {};
  RadioButton(ObjectStream& stream, SingleTag);
};

// The text starts at the circle's right when labelSide is not 0; with labelSide 2, or a
// text with "{", the button's rectangle also covers the text.
std::unique_ptr<RadioButton> NewRadio(int x, int y, std::uint16_t hotKey, std::uint16_t commandNo,
                                      std::uint8_t labelSide, std::string_view text,
                                      std::unique_ptr<RadioButton> next);

// Exactly one button of the chain is chosen. Invariants: Radios is never null after
// construction from a non-empty chain; Chosen is a button of the chain or null only when
// the chain is empty.
class RadioGroup : public View {
 public:
  RadioGroup(std::uint16_t commandNo, std::unique_ptr<RadioButton> radios);
  explicit RadioGroup(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kRadioGroup; }
  void SetData(const DataRecord& record) override;
  void GetData(DataRecord& record) const override;
  void Draw() override;
  void Erase() override;
  bool IsHit() override;
  void Store(ObjectStream& stream) const override;
  virtual void SelectRadio(RadioButton* button);

  std::unique_ptr<RadioButton> Radios;
  RadioButton* Chosen = nullptr;

 protected:
  // The chain of buttons: disabling a group disables all its choices.
  void ForEachPart(const std::function<void(View&)>& visit) override;

 private:
  void Choose(RadioButton* button);
};

// A text in a font, colour, size and direction; static.
class Label : public View {
 public:
  Label(int x, int y, std::uint8_t colour, std::uint8_t font, std::uint8_t size,
        std::uint8_t direction, std::uint16_t commandNo, std::string_view text);
  explicit Label(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kLabel; }
  void Draw() override;
  bool IsHit() override { return false; }
  void Store(ObjectStream& stream) const override;

  std::string Text;
  std::uint8_t Colour, Font, Size, Direction;
};

// A bevel of width 1, sunken when FrameStyle is not 0; static.
class BevelFrame : public View {
 public:
  BevelFrame(int x1, int y1, int x2, int y2, std::uint16_t commandNo, std::uint8_t frameStyle);
  explicit BevelFrame(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kBevelFrame; }
  void Draw() override;
  bool IsHit() override { return false; }
  void Store(ObjectStream& stream) const override;

  std::uint8_t FrameStyle;
};

// A bevelled area filled with FillColour, the panel's data value.
class Panel : public BevelFrame {
 public:
  Panel(int x1, int y1, int x2, int y2, std::uint16_t commandNo, std::uint8_t frameStyle,
        std::uint8_t fillColour);
  explicit Panel(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kPanel; }
  void SetData(const DataRecord& record) override;
  void GetData(DataRecord& record) const override;
  void Draw() override;
  void Store(ObjectStream& stream) const override;

  std::uint8_t FillColour;
};

}  // namespace vdx::toolkit
