#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "stream.h"

namespace vdx::toolkit {

// Named printer control codes, a chain that always ends with an empty entry. Invariants:
// Name holds at most 30 characters, Code at most 40 bytes; the chain holds at most
// kMaxEntries entries and is owned link by link.
class PrinterCodes : public Streamable {
 public:
  static constexpr std::size_t kMaxName = 30;
  static constexpr std::size_t kMaxCode = 40;
  // Far more codes than any printer has; a printer code file holding more is not ours.
  static constexpr int kMaxEntries = 1024;

  PrinterCodes() = default;
  // Reads this entry and the entries that follow it.
  explicit PrinterCodes(ObjectStream& stream);
  ~PrinterCodes() override;
  PrinterCodes(const PrinterCodes&) = delete;
  PrinterCodes& operator=(const PrinterCodes&) = delete;

  std::uint16_t TypeId() const override { return type_id::kPrinterCodes; }
  void Store(ObjectStream& stream) const override;

  // Fills the last (empty) entry and appends a new empty one; false, and nothing changed,
  // when the chain holds kMaxEntries already.
  bool Add(std::string_view name, std::string_view codeText);
  // "#27,E": "#" and digits give the byte of that value, other characters themselves.
  void SetCode(std::string_view codeText);
  std::string Lookup(std::string_view name) const;
  void Change(std::string_view name, std::string_view codeText);
  // The codes of the comma-separated names, in order; false when writing failed.
  bool Emit(std::string_view names, std::ostream& out) const;

  std::string Name;
  std::string Code;
  std::unique_ptr<PrinterCodes> Next;

 private:
  struct SingleTag {};
  PrinterCodes(ObjectStream& stream, SingleTag);
  const PrinterCodes* Find(std::string_view name) const;
};

}  // namespace vdx::toolkit
