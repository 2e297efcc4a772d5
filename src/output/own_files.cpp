/*
 * Converts the user function table, the printer codes and the plot view to bytes and back, with
 * thin Write and Read functions adding the file access. The function table is a sequence of
 * records laid out by hand over the formula engine's globals; the other two are single stream
 * objects led by a type id. Decoding fills a separate object first and accepts it only when the
 * bytes end exactly where it does, so a refused file leaves the current state alone.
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
constexpr std::uint16_t kPrinterCodesId = toolkit::type_id::kPrinterCodes;

// Writes a fixed field of eleven bytes: the length, then ten characters padded with zeros. "ABC"
// becomes 3, its three letters and seven zeros; a longer name is cut to ten.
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
  // A length above ten would make the assign below run past the end of the field.
  if (!in.Read(field) || field[0] > kNameCapacity) return false;
  name.assign(field.begin() + 1, field.begin() + 1 + field[0]);
  return true;
}

bool GetLink(f::ByteReader& in, bool& follows) {
  std::array<std::uint8_t, 4> word{};
  if (!in.Read(word)) return false;
  // Any non-zero byte counts as set, not just the 1 in the first byte that PutLink writes.
  follows = (word[0] | word[1] | word[2] | word[3]) != 0;
  return true;
}

// A whole function table as read, installed only when the file was sound.
struct FunctionTable {
  std::uint8_t count = f::kBuiltinTokens;
  std::array<f::Text10, f::kLastToken + 1> names;
  std::array<std::unique_ptr<f::Formula>, f::kLastToken + 1> formulas;

  // Takes the count byte, then for each user token a name, a link and, where the link is set, the
  // formula itself. It must mirror EncodeFunctionFile step by step, because nothing in the bytes
  // marks where a record starts.
  bool Read(std::span<const std::uint8_t> bytes) {
    f::ByteReader in(bytes);
    std::array<std::uint8_t, 1> first{};
    if (!in.Read(first) || first[0] < f::kBuiltinTokens || first[0] > f::kLastToken) return false;
    count = first[0];
    // The file holds a record for every user token up to the last, whatever the count says.
    for (int code = f::kFirstUserToken; code <= f::kLastToken; ++code) {
      std::string name;
      bool defined = false;
      if (!GetName(in, name) || !GetLink(in, defined)) return false;
      names[code] = name;
      if (defined && !(formulas[code] = f::Formula::LoadFrom(in))) return false;
    }
    // Left-over bytes mean that the layout was not the expected one.
    return in.Position() == bytes.size();
  }

  // Moves the formulas out, so a table can be installed once only. A token without a definition in
  // the file gets a null pointer here, which drops its former formula.
  void Install() {
    f::TokenCount = count;
    for (int code = f::kFirstUserToken; code <= f::kLastToken; ++code) {
      f::TokenTable[code] = names[code];
      f::UserFormulas[code] = std::move(formulas[code]);
    }
  }
};

}  // namespace

std::vector<std::uint8_t> EncodeFunctionFile() {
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
  const auto bytes = platform::ReadFileBytes(path, kMaxOwnFileSize);
  return bytes && DecodeFunctionFile(*bytes);
}

std::vector<std::uint8_t> EncodePrinterCodeFile(const toolkit::PrinterCodes& codes) {
  toolkit::ObjectStream stream;
  stream.PutU16(kPrinterCodesId);
  codes.Store(stream);
  return stream.Bytes();
}

std::unique_ptr<toolkit::PrinterCodes> DecodePrinterCodeFile(std::span<const std::uint8_t> bytes) {
  toolkit::ObjectStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  // The id is tested before the constructor reads on, so that an object of another kind is not
  // taken for printer codes.
  if (stream.GetU16() != kPrinterCodesId || !stream.Ok()) return nullptr;
  auto codes = std::make_unique<toolkit::PrinterCodes>(stream);
  // A constructor cannot return a failure, so a short read shows only in the stream's state.
  if (!stream.Ok() || !stream.AtEnd()) return nullptr;
  return codes;
}

bool WritePrinterCodeFile(const std::string& path, const toolkit::PrinterCodes& codes) {
  return platform::ReplaceFile(path, EncodePrinterCodeFile(codes));
}

std::unique_ptr<toolkit::PrinterCodes> ReadPrinterCodeFile(const std::string& path) {
  const auto bytes = platform::ReadFileBytes(path, kMaxOwnFileSize);
  return bytes ? DecodePrinterCodeFile(*bytes) : nullptr;
}

std::vector<std::uint8_t> EncodeDataFile(const plot::PlotView& view) {
  toolkit::ObjectStream stream;
  stream.PutU16(plot::type_id::kPlotView);
  view.Store(stream);
  return stream.Bytes();
}

std::unique_ptr<plot::PlotView> DecodeDataFile(std::span<const std::uint8_t> bytes) {
  toolkit::ObjectStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  if (stream.GetU16() != plot::type_id::kPlotView || !stream.Ok()) return nullptr;
  auto view = std::make_unique<plot::PlotView>(stream);
  // As for the printer codes: both a short stream and one with bytes to spare are refused.
  if (!stream.Ok() || !stream.AtEnd()) return nullptr;
  return view;
}

bool WriteDataFile(const std::string& path, const plot::PlotView& view) {
  return platform::ReplaceFile(path, EncodeDataFile(view));
}

std::unique_ptr<plot::PlotView> ReadDataFile(const std::string& path) {
  const auto bytes = platform::ReadFileBytes(path, kMaxOwnFileSize);
  return bytes ? DecodeDataFile(*bytes) : nullptr;
}

}  // namespace vdx::output
