#pragma once

#include <cstdint>
#include <memory>

#include "editor.h"
#include "list_box.h"

namespace vdx::toolkit {

// A one-row editor with a drop-down list of texts to choose from.
class ComboBox : public Editor {
 public:
  ComboBox(int x1, int y1, int x2, std::uint16_t hotKey, std::uint16_t commandNo, int lineWidth,
           std::unique_ptr<StringNode> list);
  explicit ComboBox(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kComboBox; }
  void MoveBy(int dx, int dy) override;
  void ToggleFixed() override;
  void Store(ObjectStream& stream) const override;
  void DropDown() override;

  std::unique_ptr<ListBox> DropList;

 private:
  // Shows the list below the line until an entry is chosen or it is left, then puts the
  // screen back.
  void ChooseFromList();
};

}  // namespace vdx::toolkit
