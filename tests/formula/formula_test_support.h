/*
 * Gives the formula tests a fixture that resets the engine's global state around each test, and
 * helpers that clear MathError, compile a text and hand back the outcome as plain values.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "formula/formula.h"
#include "formula/state.h"

namespace vdx::formula::testing {

// Every test starts from the start-up state of the engine.
class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFormulaState(); }
  void TearDown() override { ResetFormulaState(); }
};

struct Outcome {
  double value = 0;
  bool error = false;
};

inline Outcome EvalText(const std::string& text, double x) {
  MathError = false;
  auto f = CompileFormula(text);
  // A text that fails to compile is not evaluated.
  if (MathError) return {0, true};
  const Real6 v = f->Evaluate(x);
  return {v.Value(), MathError};
}

inline bool CompileFails(const std::string& text) {
  MathError = false;
  CompileFormula(text);
  return MathError;
}

}  // namespace vdx::formula::testing
