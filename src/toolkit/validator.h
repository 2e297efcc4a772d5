#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "stream.h"

namespace vdx::toolkit {

// Restricts what may be typed into an editor: a character set, a numeric range and a
// template ("0" digit, "S" letter, anything else itself). Invariants: Template is upper
// case; with a range set the template is empty.
class Validator : public Streamable {
 public:
  using CharSet = std::bitset<256>;

  Validator();
  explicit Validator(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kValidator; }
  virtual void SetTemplate(std::string_view text);
  virtual void SetRange(double low, double high);
  virtual void SetAllowed(const CharSet& set);
  // text: the editor's cells; pos: the cells before the cursor.
  virtual bool IsValid(std::span<const std::uint8_t> text, std::int32_t pos, std::uint8_t ch) const;
  void Store(ObjectStream& stream) const override;

  // The codes from first to last.
  static CharSet Codes(int first, int last);

  double Low = 0, High = 0;
  std::string Template;
  CharSet Allowed;
};

}  // namespace vdx::toolkit
