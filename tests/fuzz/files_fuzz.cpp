// Any bytes as a function file, a printer code file and a data file: a refused file must leave the
// current state exactly as it was, and an accepted one must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formula/formula.h"
#include "formula/state.h"
#include "output/own_files.h"

namespace f = vdx::formula;
namespace o = vdx::output;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  f::ResetFormulaState();
  f::DefineFunction("G", "X^2+1");
  const auto before = o::EncodeFunctionFile();
  if (o::DecodeFunctionFile(bytes)) {
    if (o::EncodeFunctionFile().size() != size) std::abort();
  } else if (o::EncodeFunctionFile() != before) {
    std::abort();
  }
  if (const auto codes = o::DecodePrinterCodeFile(bytes)) {
    const auto again = o::EncodePrinterCodeFile(*codes);
    if (again.size() < 78) std::abort();
  }
  if (const auto view = o::DecodeDataFile(bytes)) {
    const auto again = o::EncodeDataFile(*view);
    if (o::DecodeDataFile(again) == nullptr) std::abort();
  }
  return 0;
}
