#include <gtest/gtest.h>

#include <sstream>

#include "main/calc_commands.h"

namespace vdx::calc {
namespace {

struct CalcRun {
  int code;
  std::string out;
  std::string err;
};

CalcRun Calc(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunCalc(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(Calc, PrintsTheEnginesTexts) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"normalize", "x^2 + 1"}, "X^2+1\n"},
      {{"derive", "SIN(2*X)"}, "2*COS(2*X)\n(4*(-SIN(2*X)))\n"},
      {{"derive", "x^2-4"}, "(2*X)\n2\n"},
      {{"eval", "X^2-4", "3"}, "5\n"},
      {{"eval", "SIN(X)*1000000", "PI"}, "0\n"},
      {{"eval", "X^2", "-2.5"}, "6.25\n"},
      {{"eval", "X", "-2*PI"}, "-6.283185\n"},
      {{"eval", "K*X+L", "2", "--k", "3", "--l", "-1"}, "5\n"},
      {{"eval", "G(X)+H(1)", "2", "--define", "g=x^2", "--define", "H=10*X"}, "14\n"},
      {{"normalize", "ä"}, "ä\n"},
  };
  for (const auto& c : cases) {
    const CalcRun r = Calc(c.args);
    EXPECT_EQ(r.code, kOk) << c.args[1];
    EXPECT_EQ(r.out, c.out) << c.args[1];
    EXPECT_EQ(r.err, "");
  }
}

TEST(Calc, RejectedInputPrintsTheErrorText) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"eval", "LN(X)", "0"},
                                             {"eval", "X", "2X"},
                                             {"normalize", "X/0"},
                                             {"derive", "SIN(X"},
                                             {"eval", "X", "1", "--define", "F=2X"},
                                             {"eval", "K", "1", "--k", "LN(0)"}}) {
    const CalcRun r = Calc(args);
    EXPECT_EQ(r.code, kRejected) << args[1];
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ACHTUNG! Fehler bei der Eingabe!\n");
  }
}

TEST(Calc, AnalysePrintsTheResultListLines) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"analyse", "x^3-3*x", "--what", "extrema", "--from", "-5", "--to", "5", "--step", "0.5"},
       "Max (   -1.000000 /    2.000000 )\nMin (    1.000000 /   -2.000000 )\n"},
      {{"analyse", "x^2-4", "--what", "zeros"}, "(    -2.000000 / 0 )\n(     2.000000 / 0 )\n"},
      {{"analyse", "x^2", "--what", "table", "--from", "-1", "--to", "1", "--step", "0.5"},
       "(    -1.000000 /     1.000000 )\n(    -0.500000 /     0.250000 )\n"
       "(     0.000000 /     0.000000 )\n(     0.500000 /     0.250000 )\n"
       "(     1.000000 /     1.000000 )\n"},
      {{"analyse", "x^2", "--what", "table", "--of", "f1", "--from", "3", "--to", "3"},
       "(     3.000000 /     6.000000 )\n"},
      {{"analyse", "x^2", "--what", "monotony", "--from", "-2", "--to", "2", "--step", "0.5"},
       "bis     0.000000 monoton fallend\nab      0.000000 steigend\n"},
      {{"analyse", "x^3", "--what", "inflections", "--of", "f2", "--step", "0.5"},
       "(     0.000000 /     0.000000 )\n"},
      {{"analyse", "x^3-3*x", "--what", "extrema", "--of", "f2"}, ""},
      {{"analyse", "sin(x)", "--what", "zeros", "--from", "-PI/2", "--to", "2*PI/3"},
       "(     0.000000 / 0 )\n"},
      {{"analyse", "x", "--what", "integrals", "--from", "0", "--to", "1", "--step", "0.001"},
       "Die Funktion ist punktsymetrisch zum Koordinatenursprung.\n"
       "Die Funktion ist nicht achsensymetrisch zur Y-Achse.\n\nIntegrale\n-----------\n\n"
       "Flächenintegral  :    0.500000\nRotationsvolumen :    1.047198\n"
       "Mantelfläche     :    4.442883\nBogenlänge       :    1.414214\n"},
  };
  for (const auto& c : cases) {
    const CalcRun r = Calc(c.args);
    EXPECT_EQ(r.code, kOk) << c.args[1] << " " << c.args[3];
    EXPECT_EQ(r.out, c.out) << c.args[1] << " " << c.args[3];
    EXPECT_EQ(r.err, "");
  }
}

TEST(Calc, AnalyseRejectsWhatItCannotTake) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"analyse", "SIN(X", "--what", "zeros"},
           {"analyse", "NAN", "--what", "table"},
           {"analyse", "x", "--what", "zeros", "--to", "1E999"},
           {"analyse", "x", "--what", "zeros", "--from", "LN(0)"},
           {"analyse", "x", "--what", "zeros", "--step", "0"},
           {"analyse", "x", "--what", "extrema", "--step", "-0.1"},
           {"analyse", "x", "--what", "zeros", "--from", "-1e9", "--to", "1e9"},
           {"analyse", "x", "--what", "monotony", "--from", "-1000", "--to", "1000", "--step",
            "0.00001"}}) {
    const CalcRun r = Calc(args);
    EXPECT_EQ(r.code, kRejected) << args[1] << " " << args.back();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ACHTUNG! Fehler bei der Eingabe!\n");
  }
}

TEST(Calc, UsageErrorsExitTwo) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{},
                                             {"plot"},
                                             {"eval", "X"},
                                             {"eval", "X", "1", "--k"},
                                             {"normalize", "a", "b"},
                                             {"analyse", "X"},
                                             {"analyse", "X", "--what", "poles"},
                                             {"analyse", "X", "--what", "zeros", "--of", "f3"},
                                             {"analyse", "X", "Y", "--what", "zeros"}})
    EXPECT_EQ(Calc(args).code, kUsage);
}

}  // namespace
}  // namespace vdx::calc
