#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formula/formula.h"
#include "formula/maths.h"
#include "formula/real6.h"

namespace vdx::formula {

// A compiled formula laid out flat for sweeps: the node chain's evaluation steps in
// order, run on a small stack without recursion.
// Invariants: Evaluate gives bit-identical values and the same MathError as
// Formula::Evaluate of the tree it was built from (as that tree was at Build time; user
// functions and family constants are read when evaluating); EvaluateEach gives every
// point exactly what Evaluate gives it; neither allocates. max_depth_ bounds the stack.
// Each kReuse step's slot is kept by earlier steps equal to those it jumps over.
class FlatFormula {
 public:
  // Nullopt for a tree too deep for the fixed stack; evaluate the tree itself then.
  static std::optional<FlatFormula> Build(const Formula& f);
  // How many times Build was called: what keeping flat forms saves shows there.
  static std::uint64_t BuildCount();

  Real6 Evaluate(Real6 x) const;
  // Many points at once: ys[i] and errors[i] are the value and MathError Evaluate(xs[i])
  // leaves when MathError is errors[i] before. MathError itself is left as it was. The
  // three spans have the same size.
  void EvaluateEach(std::span<const Real6> xs, std::span<Real6> ys, std::span<bool> errors) const;
  // The points EvaluateEach takes together.
  static constexpr int kBlock = 64;

  // The instruction sets the block loop is compiled for, best first; each gives the same
  // values. The best one the processor runs is used unless UseBlockVariant chose another.
  static std::span<const std::string_view> BlockVariants();
  // False, changing nothing, for a name not held or an instruction set the processor lacks.
  static bool UseBlockVariant(std::string_view name);
  static std::string_view BlockVariant();

 private:
  enum class Step : std::uint8_t {
    kPushValue,  // a number, E or PI
    kPushX,
    kPushXPower,  // x (negated when the node's operator is "-") to a whole power, in count
    kPushFamily,  // K, L or M, read when evaluating
    // A chain that reads nothing when evaluating, evaluated when building: its value and
    // error for a clear flag (value, fails) and for a set one (value_after_error, ...).
    kPushConstant,
    kPop,  // a constant's argument, evaluated for its errors only
    kFunction,
    kUserFunction,
    kNegate,
    kSkipIfError,  // the rest of a chain is not joined after an error
    // Joining the value below the top with the top, by the rest's operator.
    kAdd,
    kMultiply,
    kDivide,
    kPower,
    // The same where the rest of the chain is one constant (in value) ...
    kAddValue,
    kMultiplyValue,
    kDivideValue,
    kPowerValue,
    // ... or x itself, negated where the rest's operator is "-".
    kAddX,
    kMultiplyX,
    kDivideX,
    kPowerX,
    // ... or x raised to a constant whole exponent (in count), as in 3*X^2.
    kAddXPower,
    kMultiplyXPower,
    kDivideXPower,
    kPowerXPower,
    kPowerInteger,  // a constant whole exponent, in count
    // kPower where the value below is a constant base (IsPowerBase); value is its logarithm.
    kPowerOfBase,
    // A value computed twice (derivatives are full of them, such as SIN(X) in the product
    // rule): at its first place the flag before it (kKeepEntry) and the value and flag
    // after it (kKeep) are kept in slot token; at a later place kReuse pushes them and
    // jumps to count where the flag before is the same and the first place was passed,
    // and goes on into the value's own steps otherwise.
    kKeepEntry,
    kKeep,
    kReuse,
  };
  struct Instruction {
    Step step;
    std::uint8_t token = 0;
    bool negated = false;
    std::int32_t count = 0;  // jump target or whole exponent
    Real6 value;
    BuiltinFunction function = nullptr;
    Real6 value_after_error;
    bool fails = false;
    bool fails_after_error = false;
  };
  static Instruction Make(Step step, std::uint8_t token = 0, bool negated = false,
                          std::int32_t count = 0, Real6 value = Real6(),
                          BuiltinFunction function = nullptr) {
    return {step, token, negated, count, value, function, Real6(), false, false};
  }
  static constexpr int kMaxStack = 256;
  // Built-in function tokens with a block form; the first three need no call.
  enum Builtin : std::uint8_t {
    kAbs = 7,
    kSqrt = 9,
    kSqr = 10,
    kLn = 12,
    kSin = 13,
    kCos = 17,
    kArcTan = 22
  };

  // Formulas whose stack is deeper go through Evaluate point by point.
  static constexpr int kMaxBlockStack = 32;
  struct Block;

  // Values kept for reuse in one evaluation at most.
  static constexpr int kMaxShared = 8;
  // What Emit or EmitOwnValue of a node pushes: its chain's value, or its own.
  enum class Part : std::uint8_t { kChain, kOwnValue };
  // Where the steps of a part were emitted, when building without shared values.
  struct Emitted {
    const Formula* node;
    Part part;
    std::size_t begin, end;
    std::uint64_t hash;
  };
  // A part that is kept (first) or reused (later) in slot.
  struct SharedPart {
    const Formula* node;
    Part part;
    std::uint8_t slot;
    bool first;
  };

  bool Emit(const Formula& n, int depth);
  bool EmitChain(const Formula& n, int depth);
  static std::optional<Instruction> Folded(const Formula& n);
  bool EmitOwnValue(const Formula& n, int depth);
  bool EmitOwnValueSteps(const Formula& n, int depth);
  template <typename EmitSteps>
  bool EmitShared(const Formula& n, Part part, EmitSteps emit_steps);
  std::vector<SharedPart> FindShared() const;
  bool SameSteps(const Emitted& a, const Emitted& b) const;
  std::uint64_t StepsHash(std::size_t begin, std::size_t end) const;
  bool EmitRest(const Formula& rest, int depth, std::optional<Real6> constant_base);

  int StackDepth() const;
  void EvaluateBlock(Block& block) const;
  void EvaluateBlocks(std::span<const Real6> xs, std::span<Real6> ys, std::span<bool> errors) const;
  // EvaluateBlocks compiled for each instruction set.
  void EvaluateBlocksAvx2(std::span<const Real6> xs, std::span<Real6> ys,
                          std::span<bool> errors) const;
  void EvaluateBlocksX86V2(std::span<const Real6> xs, std::span<Real6> ys,
                           std::span<bool> errors) const;
  void EvaluateBlocksBaseline(std::span<const Real6> xs, std::span<Real6> ys,
                              std::span<bool> errors) const;
  struct Variant;
  static std::span<const Variant> Variants();
  static const Variant*& Chosen();

  std::vector<Instruction> code_;
  int max_depth_ = 0;
  // Only while building: the parts emitted, or the parts shared.
  std::vector<Emitted> emitted_;
  std::vector<SharedPart> shared_;
};

}  // namespace vdx::formula
