/*
 * Checks the byte layout of function files and printer code files, and that decoding and encoding
 * again gives the same bytes. The function half works on global state: definitions go into a
 * shared table which the encoder reads and the decoder fills, so a test resets that state between
 * writing and reading back. Printer codes travel as an object instead, handed back by the decoder
 * when it accepts the bytes. Shortened or damaged input must be refused, and a refused function
 * file must leave the table unchanged.
 */
#include "output/own_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "formula/formula.h"
#include "formula/state.h"
#include "support/scratch_folder.h"

namespace vdx::output {
namespace {

namespace f = vdx::formula;

// A length byte and ten name characters take 11 bytes, so the first record, which starts at offset
// 1, has its link marker at 12.
constexpr std::size_t kRecord = 15;  // name field and link marker

class OwnFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { f::ResetFormulaState(); }
  void TearDown() override { f::ResetFormulaState(); }

  static void Define(const char* name, const char* text) {
    // MathError is global and may still be set from earlier work; clearing it makes the check
    // below speak for this definition. A failed ASSERT leaves just this helper, and the calling
    // test goes on.
    f::MathError = false;
    f::DefineFunction(name, text);
    ASSERT_FALSE(f::MathError);
  }
  static double Eval(const char* text, double x) {
    f::MathError = false;
    return f::CompileFormula(text)->Evaluate(x).Value();
  }
};

TEST_F(OwnFilesTest, FunctionFileWithoutDefinitionsIs706Bytes) {
  const auto bytes = EncodeFunctionFile();
  // One count byte and 47 records: 1 + 47 * 15 = 706.
  ASSERT_EQ(bytes.size(), 706u);
  EXPECT_EQ(bytes[0], 32);
  for (std::uint8_t b : std::span(bytes).subspan(1)) EXPECT_EQ(b, 0);
}

TEST_F(OwnFilesTest, OneDefinitionFollowsTheFirstRecord) {
  Define("G", "7");
  const auto bytes = EncodeFunctionFile();
  EXPECT_EQ(bytes[0], 33);
  EXPECT_EQ(bytes[1], 2);  // "G("
  EXPECT_EQ(bytes[2], 'G');
  EXPECT_EQ(bytes[3], '(');
  EXPECT_EQ(bytes[12], 1);  // a definition follows
  // A single number is one node with both link markers zero.
  const std::size_t node = 1 + kRecord;
  EXPECT_EQ(bytes[node + 1], 0);  // token: a number
  for (std::size_t k = node + 10; k < node + 18; ++k) EXPECT_EQ(bytes[k], 0);
  EXPECT_EQ(bytes.size(), 706u + 19u);
}

TEST_F(OwnFilesTest, FunctionFileRoundTripsToTheSameBytesAndValues) {
  Define("G", "x^2+1");
  Define("H", "G(X)*SIN(X)-K");
  const auto bytes = EncodeFunctionFile();
  // With the table emptied first, the values below can come from the decoded bytes alone.
  f::ResetFormulaState();
  ASSERT_TRUE(DecodeFunctionFile(bytes));
  // The count is 32 with no definitions, and G and H add one each.
  EXPECT_EQ(f::TokenCount, 34);
  EXPECT_EQ(EncodeFunctionFile(), bytes);
  EXPECT_DOUBLE_EQ(Eval("G(3)", 0), 10);
}

TEST_F(OwnFilesTest, BrokenFunctionFilesLeaveTheTableAsItWas) {
  Define("G", "x^2+1");
  Define("H", "SQRT(X)");
  const auto good = EncodeFunctionFile();
  f::ResetFormulaState();
  Define("OLD", "X+100");
  const auto before = EncodeFunctionFile();
  // Tries each proper prefix, from no bytes to one byte short of the whole.
  for (std::size_t n = 0; n < good.size(); ++n)
    ASSERT_FALSE(DecodeFunctionFile(std::span(good.data(), n))) << n;
  auto longer = good;
  longer.push_back(0);
  EXPECT_FALSE(DecodeFunctionFile(longer));
  auto bad_count = good;
  bad_count[0] = 80;
  EXPECT_FALSE(DecodeFunctionFile(bad_count));
  auto bad_name = good;
  bad_name[1] = 11;
  EXPECT_FALSE(DecodeFunctionFile(bad_name));
  EXPECT_EQ(EncodeFunctionFile(), before);
  EXPECT_DOUBLE_EQ(Eval("OLD(1)", 0), 101);
  // Noise comes after the table comparison because its results are ignored and an accepted buffer
  // could change the table; the loop just needs each call to return.
  std::mt19937 rng(3);
  for (int round = 0; round < 500; ++round) {
    std::vector<std::uint8_t> noise(rng() % 1500);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    DecodeFunctionFile(noise);
  }
}

TEST_F(OwnFilesTest, PrinterCodeFileLayout) {
  toolkit::PrinterCodes empty;
  EXPECT_EQ(EncodePrinterCodeFile(empty).size(), 78u);
  toolkit::PrinterCodes codes;
  codes.Add("Reset", "#27,E");
  codes.Add("Quer", "#27,&l1O");
  const auto bytes = EncodePrinterCodeFile(codes);
  // Each code adds 76 bytes to the 78 of an empty file: 78 + 2 * 76 = 230.
  ASSERT_EQ(bytes.size(), 230u);
  EXPECT_EQ(bytes[0] | bytes[1] << 8, 10031);
  EXPECT_EQ(bytes[2], 5);  // "Reset"
  const auto loaded = DecodePrinterCodeFile(bytes);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(EncodePrinterCodeFile(*loaded), bytes);
  EXPECT_EQ(loaded->Lookup("Quer"), codes.Lookup("Quer"));
  for (std::size_t n = 0; n < bytes.size(); ++n)
    EXPECT_FALSE(DecodePrinterCodeFile(std::span(bytes.data(), n))) << n;
  auto foreign = bytes;
  foreign[0] = 0x41;
  EXPECT_FALSE(DecodePrinterCodeFile(foreign));
}

TEST_F(OwnFilesTest, APrinterCodeFileOfAsManyCodesAsCanBeAddedLoads) {
  toolkit::PrinterCodes codes;
  int added = 0;
  // The bound on added ends the loop even if Add never refuses.
  while (added <= toolkit::PrinterCodes::kMaxEntries &&
         codes.Add("C" + std::to_string(added), "#1"))
    ++added;
  EXPECT_EQ(added, toolkit::PrinterCodes::kMaxEntries - 1);  // and the empty end
  const auto bytes = EncodePrinterCodeFile(codes);
  const auto loaded = DecodePrinterCodeFile(bytes);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(EncodePrinterCodeFile(*loaded), bytes);
}

TEST_F(OwnFilesTest, FilesOnDisk) {
  const test::ScratchFolder dir("vdx_own_files");
  const std::string fun = dir.In("test.fun");
  Define("G", "x^3");
  ASSERT_TRUE(WriteFunctionFile(fun));
  f::ResetFormulaState();
  ASSERT_TRUE(ReadFunctionFile(fun));
  EXPECT_DOUBLE_EQ(Eval("G(2)", 0), 8);
  EXPECT_FALSE(ReadFunctionFile((dir / "missing.fun").string()));
  EXPECT_FALSE(WriteFunctionFile((dir / "no" / "such" / "dir.fun").string()));
  toolkit::PrinterCodes codes;
  codes.Add("Reset", "#27,E");
  const std::string prn = dir.In("codes.prn");
  ASSERT_TRUE(WritePrinterCodeFile(prn, codes));
  EXPECT_TRUE(ReadPrinterCodeFile(prn));
  EXPECT_EQ(std::filesystem::file_size(prn), 154u);
}

}  // namespace
}  // namespace vdx::output
