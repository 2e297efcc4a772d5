/*
 * Checks two things that outlive a single compile: the byte stream of a formula and the table of
 * user-defined functions. StoreTo appends a tree to a byte vector, a ByteReader walks over those
 * bytes, and LoadFrom rebuilds the tree or returns null. DefineFunction changes the globals
 * TokenTable and TokenCount, which later compiles look names up in, so the order of definitions
 * within a test matters.
 */
#include <random>
#include <vector>

#include "formula_test_support.h"

namespace vdx::formula::testing {
namespace {

std::vector<std::uint8_t> Stored(const Formula& f) {
  std::vector<std::uint8_t> bytes;
  f.StoreTo(bytes);
  return bytes;
}

TEST_F(FormulaTest, SingleNumberNodeHasTheStreamLayout) {
  MathError = false;
  auto f = CompileFormula("2.5");
  const std::vector<std::uint8_t> expected = {'+', 0, 15, 0x82, 0, 0, 0, 0, 0x20, 0,
                                              0,   0, 0,  0,    0, 0, 0, 0, 0};
  EXPECT_EQ(Stored(*f), expected);
}

TEST_F(FormulaTest, UsesFamilyFollowsTheNextChain) {
  MathError = false;
  auto f = CompileFormula("K+1");
  // The next node is written inside its owner, so a reader has to finish the whole next chain
  // before it meets the owner's flag.
  const auto bytes = Stored(*f);
  // node K: 15 header bytes, then the NextNode word, the "+1" node, and K's own flag.
  ASSERT_EQ(bytes.size(), 2u * 19u);
  EXPECT_EQ(bytes[1], 4);      // token K
  EXPECT_EQ(bytes[14], 1);     // a NextNode follows
  EXPECT_EQ(bytes[18], '+');   // ... immediately
  EXPECT_EQ(bytes.back(), 1);  // K's UsesFamily comes last
}

TEST_F(FormulaTest, StoreAndLoadKeepTextValuesAndBytes) {
  for (const char* text :
       {"X^2-4", "SIN(2*X)+K", "6/X/2*3", "-E^(-X^2/2)", "LN(ABS(X)+1)*ARCTAN(X)"}) {
    MathError = false;
    auto f = CompileFormula(text);
    f->Colour = 12;
    f->Drawn = true;
    const auto bytes = Stored(*f);
    ByteReader in(bytes);
    auto g = Formula::LoadFrom(in);
    ASSERT_TRUE(g) << text;
    EXPECT_EQ(in.Position(), bytes.size());
    EXPECT_EQ(g->ToText(), f->ToText());
    EXPECT_FALSE(g->Drawn);
    EXPECT_EQ(g->Colour, 12);
    // Equal bytes although Drawn is true in f and false in g: Drawn is not part of the stream,
    // while Colour is.
    EXPECT_EQ(Stored(*g), bytes);
    for (double x : {-1.5, 0.5, 2.0}) {
      MathError = false;
      const double a = f->Evaluate(x).Value();
      const bool ea = MathError;
      MathError = false;
      EXPECT_EQ(g->Evaluate(x).Value(), a);
      EXPECT_EQ(MathError, ea);
    }
  }
}

TEST_F(FormulaTest, LoadRefusesShortAndHostileStreams) {
  MathError = false;
  const auto bytes = Stored(*CompileFormula("SIN(X)*X^2-4"));
  // Each proper prefix of a valid stream has to be refused, the empty one included.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    ByteReader in(std::span(bytes.data(), n));
    EXPECT_FALSE(Formula::LoadFrom(in)) << n;
  }
  std::vector<std::uint8_t> bad_op = bytes;
  bad_op[0] = 'Z';
  ByteReader op_in(bad_op);
  EXPECT_FALSE(Formula::LoadFrom(op_in));
  std::vector<std::uint8_t> bad_token = bytes;
  // 80 is one past 79, the last token of a full table.
  bad_token[1] = 80;
  ByteReader token_in(bad_token);
  EXPECT_FALSE(Formula::LoadFrom(token_in));
  // Endless nesting: every node claims an Arg.
  std::vector<std::uint8_t> deep;
  for (int i = 0; i < 5000; ++i)
    deep.insert(deep.end(), {'+', 32, 15, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
  ByteReader deep_in(deep);
  // The loader has to give up with null, however many levels the bytes open without closing one.
  EXPECT_FALSE(Formula::LoadFrom(deep_in));
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::uint8_t> noise(rng() % 200);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    ByteReader in(noise);
    // Noise that happens to load must also evaluate without a crash; its value does not matter.
    if (auto f = Formula::LoadFrom(in)) f->Evaluate(1.0);
  }
}

TEST_F(FormulaTest, DefineFunctionKeepsTheTableSound) {
  MathError = false;
  DefineFunction("g", "x^2+1");
  EXPECT_FALSE(MathError);
  // The built-in tokens end at 32, so the first function gets 33. Names are kept in upper case
  // with their parenthesis, which makes "g" and "G(" the same entry.
  EXPECT_EQ(TokenCount, 33);
  EXPECT_EQ(TokenTable[33].str(), "G(");
  DefineFunction("G(", "x^3");
  EXPECT_EQ(TokenCount, 33);
  EXPECT_EQ(EvalText("G(2)", 0).value, 8);
  DefineFunction("H", "2X");
  EXPECT_TRUE(MathError);
  EXPECT_EQ(TokenCount, 33);
  MathError = false;
  DefineFunction("H", "X+1");  // the failed name left nothing behind
  EXPECT_EQ(TokenCount, 34);
  EXPECT_EQ(EvalText("H(1)", 0).value, 2);
  MathError = false;
  DefineFunction("G", "SIN(");  // a failed redefinition keeps the name, drops the formula
  EXPECT_TRUE(MathError);
  EXPECT_EQ(TokenCount, 34);
  EXPECT_EQ(EvalText("G(7)", 0).value, 7);  // no formula: the argument itself
}

TEST_F(FormulaTest, BuiltinAndOverlongNamesAreStoredButNeverCalled) {
  MathError = false;
  DefineFunction("sin", "x+100");
  EXPECT_EQ(TokenCount, 33);
  // The built-in sine still answers: the stored formula would give 100.
  EXPECT_NEAR(EvalText("SIN(0)", 0).value, 0, 1e-12);
  DefineFunction("ABCDEFGHIJ", "x");
  // Ten letters fill the entry and leave no room for the parenthesis, so a call does not find it.
  EXPECT_EQ(TokenTable[34].str(), "ABCDEFGHIJ");
  EXPECT_TRUE(CompileFails("ABCDEFGHIJ(1)"));
  MathError = false;
  DefineFunction("ABCDEFGHIJ", "x");
  // Unlike G, this name does not match its earlier entry, and defining it again adds another one.
  EXPECT_EQ(TokenCount, 35);
}

TEST_F(FormulaTest, FullTableRefusesTheFortyEighthName) {
  // The 47 names take tokens 33 to 79. F46 is the last, and F46(1) = 1 + 46 = 47 shows that the
  // refused name left it intact.
  for (int i = 0; i < 47; ++i) {
    MathError = false;
    DefineFunction("F" + std::to_string(i), "X+" + std::to_string(i));
    ASSERT_FALSE(MathError) << i;
  }
  EXPECT_EQ(TokenCount, 79);
  DefineFunction("EXTRA", "X");
  EXPECT_TRUE(MathError);
  EXPECT_EQ(TokenCount, 79);
  EXPECT_EQ(TokenTable[79].str(), "F46(");
  EXPECT_EQ(EvalText("F46(1)", 0).value, 47);
}

}  // namespace
}  // namespace vdx::formula::testing
