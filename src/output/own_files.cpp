/*
 * Turns the function table, the printer codes and a plot view into bytes and back, and moves those
 * bytes to and from files. The Encode and Decode functions work in memory; the Write and Read ones
 * put a platform file call around them. Decoding builds its result aside: the function table
 * reaches the formula engine's global tables after the last byte has been accepted, while printer
 * codes and plot views go to the caller as new objects.
 */
#include "output/own_files.h"

#include <array>

#include "formula/formula.h"
#include "formula/state.h"
#include "platform/files.h"
#include "toolkit/stream.h"

namespace vdx::output {
namespace {

namespace f = vdx::formula;

constexpr std::size_t kNameCapacity = 10;

// A name takes 11 bytes whatever its length: the length, then ten characters padded with zeros.
// "abs" becomes 3, a, b, s and seven zeros; an eleventh character is cut off.
void PutName(std::vector<std::uint8_t>& out, std::string_view name) {
  name = name.substr(0, kNameCapacity);
  out.push_back(static_cast<std::uint8_t>(name.size()));
  for (std::size_t i = 0; i < kNameCapacity; ++i)
    out.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
}

void PutLink(std::vector<std::uint8_t>& out, bool follows) {
  out.insert(out.end(), {static_cast<std::uint8_t>(follows), 0, 0, 0});
}

bool GetName(f::ByteReader& in, std::string& name) {
  std::array<std::uint8_t, kNameCapacity + 1> field{};
  // A length above ten would reach past the field, so it is refused before the name is copied.
  if (!in.Read(field) || field[0] > kNameCapacity) return false;
  name.assign(field.begin() + 1, field.begin() + 1 + field[0]);
  return true;
}

bool GetLink(f::ByteReader& in, bool& follows) {
  std::array<std::uint8_t, 4> word{};
  if (!in.Read(word)) return false;
  // Any non-zero byte counts as a link, though PutLink writes a set one as 1, 0, 0, 0.
  follows = (word[0] | word[1] | word[2] | word[3]) != 0;
  return true;
}

// A whole function table as read, installed only when the file was sound.
struct FunctionTable {
  std::uint8_t count = f::kBuiltinTokens;
  // Both arrays are indexed by the token code itself, so entries below kFirstUserToken stay
  // unused.
  std::array<f::Text10, f::kLastToken + 1> names;
  std::array<std::unique_ptr<f::Formula>, f::kLastToken + 1> formulas;

  bool Read(std::span<const std::uint8_t> bytes) {
    f::ByteReader in(bytes);
    std::array<std::uint8_t, 1> first{};
    if (!in.Read(first) || first[0] < f::kBuiltinTokens || first[0] > f::kLastToken) return false;
    count = first[0];
    for (int code = f::kFirstUserToken; code <= f::kLastToken; ++code) {
      std::string name;
      bool defined = false;
      if (!GetName(in, name) || !GetLink(in, defined)) return false;
      names[code] = name;
      // Null after a set link means a failed load; without a link, null is the proper value of an
      // undefined function.
      if (defined && !(formulas[code] = f::Formula::LoadFrom(in))) return false;
    }
    return in.Position() == bytes.size();
  }

  // Replaces every user slot, so a function the file leaves undefined loses its old formula. The
  // formulas are moved out, so a table can be installed just once.
  void Install() {
    f::TokenCount = count;
    for (int code = f::kFirstUserToken; code <= f::kLastToken; ++code) {
      f::TokenTable[code] = names[code];
      f::UserFormulas[code] = std::move(formulas[code]);
    }
  }
};

// One stream object behind its type identifier.
std::vector<std::uint8_t> EncodeObject(const toolkit::Streamable& object) {
  toolkit::ObjectStream stream;
  stream.PutU16(object.TypeId());
  object.Store(stream);
  return stream.Bytes();
}

// The object the bytes hold, and nothing after it; null for anything else.
template <class T>
std::unique_ptr<T> DecodeObject(std::uint16_t typeId, std::span<const std::uint8_t> bytes) {
  toolkit::ObjectStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  // The type is settled before T's constructor reads on, so that it never parses another type's
  // data.
  if (stream.GetU16() != typeId || !stream.Ok()) return nullptr;
  auto object = std::make_unique<T>(stream);
  // Ok fails when the constructor ran short, AtEnd when bytes are left over.
  if (!stream.Ok() || !stream.AtEnd()) return nullptr;
  return object;
}

// What decode makes of the file's bytes; what it makes of nothing for an unreadable file.
template <class Decode>
auto ReadWith(const std::string& path, Decode decode) {
  const auto bytes = platform::ReadFileBytes(path, kMaxOwnFileSize);
  // The value-initialised result is false for a bool decoder and null for a pointer one.
  return bytes ? decode(*bytes) : decltype(decode(*bytes))();
}

}  // namespace

std::vector<std::uint8_t> EncodeFunctionFile() {
  // The braces make one element holding the count, not a vector of that length.
  std::vector<std::uint8_t> out{f::TokenCount};
  for (int code = f::kFirstUserToken; code <= f::kLastToken; ++code) {
    PutName(out, f::TokenTable[code].view());
    const f::Formula* definition = f::UserFormulas[code].get();
    PutLink(out, definition != nullptr);
    if (definition) definition->StoreTo(out);
  }
  return out;
}

bool DecodeFunctionFile(std::span<const std::uint8_t> bytes) {
  FunctionTable table;
  if (!table.Read(bytes)) return false;
  table.Install();
  return true;
}

bool WriteFunctionFile(const std::string& path) {
  return platform::ReplaceFile(path, EncodeFunctionFile());
}

bool ReadFunctionFile(const std::string& path) {
  return ReadWith(path, DecodeFunctionFile);
}

std::vector<std::uint8_t> EncodePrinterCodeFile(const toolkit::PrinterCodes& codes) {
  return EncodeObject(codes);
}

std::unique_ptr<toolkit::PrinterCodes> DecodePrinterCodeFile(std::span<const std::uint8_t> bytes) {
  return DecodeObject<toolkit::PrinterCodes>(toolkit::type_id::kPrinterCodes, bytes);
}

bool WritePrinterCodeFile(const std::string& path, const toolkit::PrinterCodes& codes) {
  return platform::ReplaceFile(path, EncodePrinterCodeFile(codes));
}

std::unique_ptr<toolkit::PrinterCodes> ReadPrinterCodeFile(const std::string& path) {
  return ReadWith(path, DecodePrinterCodeFile);
}

std::vector<std::uint8_t> EncodeDataFile(const plot::PlotView& view) {
  return EncodeObject(view);
}

std::unique_ptr<plot::PlotView> DecodeDataFile(std::span<const std::uint8_t> bytes) {
  return DecodeObject<plot::PlotView>(plot::type_id::kPlotView, bytes);
}

bool WriteDataFile(const std::string& path, const plot::PlotView& view) {
  return platform::ReplaceFile(path, EncodeDataFile(view));
}

std::unique_ptr<plot::PlotView> ReadDataFile(const std::string& path) {
  return ReadWith(path, DecodeDataFile);
}

}  // namespace vdx::output
