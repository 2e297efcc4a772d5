#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formula/real6.h"
#include "formula/text.h"

namespace vdx::formula {

// Reads a node stream; remembers the first failure, after which every read fails.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
  bool Read(std::span<std::uint8_t> out);
  bool Failed() const { return failed_; }
  std::size_t Position() const { return pos_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// One node of a compiled formula: an operand joined to the values before it by Op, with
// the rest of the chain in NextNode and a function argument or sub-expression in Arg.
// Invariants: a node owns its Arg and NextNode; a chain's value is computed right to left
// (own value, negated for "-", then joined with the rest by the rest's Op); Token is 0 for
// a number or group, else a TokenTable code 1..79.
class Formula {
 public:
  char Op = '+';
  std::uint8_t Token = 0;
  std::uint8_t Colour = 15;
  bool Drawn = false;
  bool CompileError = false;
  bool UsesFamily = false;
  Real6 NumberValue;
  std::unique_ptr<Formula> NextNode;
  std::unique_ptr<Formula> Arg;

  Formula() = default;
  Formula(const Formula&) = delete;
  Formula& operator=(const Formula&) = delete;
  ~Formula();

  // Compiling (text must be normalised for CompileText).
  void CompileText(std::string_view s);
  void ParseOperand(std::string_view s);
  Text255 ToText() const;

  Real6 Evaluate(Real6 x) const;

  Text255 Derive() const;
  Text255 OuterDerivative(const Text255& u) const;

  // Stream form, depth first; Drawn is not stored.
  void StoreTo(std::vector<std::uint8_t>& out) const;
  // Reads one node tree; nullptr when the stream is short or not a sound node tree.
  static std::unique_ptr<Formula> LoadFrom(ByteReader& in);

  std::size_t NodeCount() const;
  // The nodes one evaluation walks at most, the user functions it calls included; counting
  // stops soon after limit.
  std::size_t EvaluationCost(std::size_t limit) const;

 private:
  void CompileProduct(std::string& s, std::size_t start);
  void OperandThenRest(const std::string& s, std::size_t start, std::size_t i);
  void SplitProduct(const std::string& s, std::size_t start, std::size_t j);
  static std::size_t RunExponent(std::string& s, std::size_t i);
};

// Position (1-based, within t) of the ")" that closes a group whose text t follows its
// "("; 0 and MathError when there is none.
std::size_t MatchParen(std::string_view t);

// The normaliser; NormalizeWhole neither cuts the text nor its steps at 255 characters, so
// that a derivative built whole is judged by its normalised length.
Text255 Normalize(std::string_view text);
std::string NormalizeWhole(std::string_view text);
// The rewriting steps of the normaliser, on whole texts.
std::string ReplaceAll(std::string_view pattern, std::string_view replacement,
                       std::string_view text);
std::string RemoveNeutral(std::string_view pattern, std::string_view text);
std::string FoldOperator(char op, std::string_view term);
std::string SumConstants(std::string_view text);

// Removes parentheses that enclose the whole text, as often as they do.
Text255 StripEnclosingParens(std::string_view text);

// Normalises and compiles text into a new formula (MathError tells whether it is usable).
std::unique_ptr<Formula> CompileFormula(std::string_view text);

// Defines or redefines a user function. Refused with MathError: a new name when its text
// does not compile or the table is full (the table stays as it was); a definition that
// calls the function itself, directly or through other user functions (nothing changes);
// a redefinition that does not compile (the name keeps no definition).
void DefineFunction(std::string_view name, std::string_view text);

}  // namespace vdx::formula
