/*
 * Runs the command-line calculator inside the test process and checks the three things a caller
 * sees: exit code, standard output and standard error. Calc() passes an argument list to RunCalc
 * with two string streams, and the tests compare the captured texts, mostly from tables of cases.
 * Three outcomes are kept apart: kOk, kRejected for content the engine refuses, and kUsage for a
 * command line of the wrong shape. A rejected run usually leaves standard output empty, but an
 * analysis or derivation that fails late keeps the lines it had printed. Definitions pass from one
 * run to the next through a function file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "main/calc_commands.h"

namespace vdx::calc {
namespace {

// What one run leaves behind; the texts are copies, so they outlive the streams they were
// collected in.
struct CalcRun {
  int code;
  std::string out;
  std::string err;
};

// The arguments start with the command, without a program name. Each call makes its own two
// streams, so the output of an earlier run cannot slip into a later comparison.
CalcRun Calc(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunCalc(args, out, err);
  return {code, out.str(), err.str()};
}

// Covers normalize, derive and eval. derive prints two lines, f' and then f'', so SIN(2*X) gives
// 2*COS(2*X) followed by its own derivative. The --define case also shows that a function defined
// as g is called as G: G(2)+H(1) is 4+10 = 14. With --k 3 and --l -1, K*X+L at 2 is 6-1 = 5.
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
      {{"eval", "X", "2147483646"}, "2147483646\n"},
      {{"eval", "K*X+L", "2", "--k", "3", "--l", "-1"}, "5\n"},
      {{"eval", "G(X)+H(1)", "2", "--define", "g=x^2", "--define", "H=10*X"}, "14\n"},
      {{"normalize", "ä"}, "ä\n"},
  };
  for (const auto& c : cases) {
    const CalcRun r = Calc(c.args);
    // args[1] is the formula in each case of this table, which makes it a usable label for a
    // failing case.
    EXPECT_EQ(r.code, kOk) << c.args[1];
    EXPECT_EQ(r.out, c.out) << c.args[1];
    EXPECT_EQ(r.err, "");
  }
}

// Collects inputs that fail while being compiled or evaluated, each answered with the same German
// line and nothing on standard output. The redefinition case matters most: H=X, then G=H(X)+1,
// then H=G(X)*2 would make H call G and G call H. The number cases mark the accepted range:
// 2147483646 is printed by the test above, while -2147483647 and 2^31 are refused. Empty and blank
// formulas count as rejected input, not as usage errors.
TEST(Calc, RejectedInputPrintsTheErrorText) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"eval", "LN(X)", "0"},
           {"eval", "X", "2X"},
           {"normalize", "X/0"},
           {"derive", "SIN(X"},
           {"eval", "X", "1", "--define", "F=2X"},
           {"eval", "X", "1", "--define", "H=X", "--define", "G=H(X)+1", "--define", "H=G(X)*2"},
           {"eval", "K", "1", "--k", "LN(0)"},
           {"eval", "X", "3000000000"},
           {"eval", "X", "-2147483647"},
           {"eval", "K", "1", "--k", "2^31"},
           {"analyse", "", "--what", "table"},
           {"analyse", "  ", "--what", "zeros"},
           {"analyse", "x", "--what", "zeros", "--to", "2^31"},
           {"report", ""}}) {
    const CalcRun r = Calc(args);
    EXPECT_EQ(r.code, kRejected) << args[1];
    // Nothing may reach standard output before the refusal, so a script reading it cannot take a
    // partial result for an answer.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ACHTUNG! Fehler bei der Eingabe!\n");
  }
}

// Holds the length limit from both sides: 255 characters must still evaluate, and 257 must be
// refused by each command that takes a formula, including one given through --define.
TEST(Calc, RefusesFormulaTextsLongerThanTheEngineKeeps) {
  // Starts at 1 character and grows by 2, so the loop ends at exactly 255 after 127 rounds. At X=1
  // the sum is therefore 1+127 = 128, and a text cut short anywhere would give a smaller number.
  std::string longest = "X";
  while (longest.size() < 255) longest += "+1";
  EXPECT_EQ(Calc({"eval", longest, "1"}).out, "128\n");
  const std::string longer = longest + "+1";
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"eval", longer, "1"},
           {"eval", "G(X)", "1", "--define", "G=" + longer},
           {"normalize", longer},
           {"plot", longer, "--png", "/nonexistent/unused.png"}}) {
    const CalcRun r = Calc(args);
    EXPECT_EQ(r.code, kRejected) << args[0];
    EXPECT_EQ(r.out, "");
    // The message has to name the limit. The general input error contains no digits, so it would
    // not pass here; nor would a complaint about the unwritable plot path.
    EXPECT_NE(r.err.find("255"), std::string::npos) << r.err;
  }
}

// Compares the result lines to the character, including column widths, line ends and the sign
// printed before a zero. The values can be checked by hand: x^4-4*x^2+3 has f' = 4*x^3-8*x, zero
// at 0 and at plus or minus 1.414214, where f is 4-8+3 = -1. For y=x from 0 to 1 the integrals are
// 1/2, pi/3, pi times the root of 2, and the root of 2. Finding nothing is a success: the extrema
// of f'' = 6*x give empty output and kOk.
TEST(Calc, AnalysePrintsTheResultListLines) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"analyse", "x^3-3*x", "--what", "extrema", "--from", "-5", "--to", "5", "--step", "0.5"},
       "Max (   -1.000000 /    2.000000 )\nMin (    1.000000 /   -2.000000 )\n"},
      {{"analyse", "x^2-4", "--what", "zeros"}, "(    -2.000000 / 0 )\n(     2.000000 / 0 )\n"},
      {{"analyse", "x^3-3*x", "--what", "zeros"},
       "(    -1.732051 / 0 )\n(     0.000000 / 0 )\n(     1.732051 / 0 )\n"},
      {{"analyse", "x^4-4*x^2+3", "--what", "extrema"},
       "Min (   -1.414214 /   -1.000000 )\nMax (    0.000000 /    3.000000 )\n"
       "Min (    1.414214 /   -1.000000 )\n"},
      {{"analyse", "x^4-2*x^2", "--what", "extrema", "--from", "-5", "--to", "5", "--step", "0.5"},
       "Min (   -1.000000 /   -1.000000 )\nMax (   -0.000000 /    0.000000 )\n"
       "Min (    1.000000 /   -1.000000 )\n"},
      {{"analyse", "x^2", "--what", "table", "--from", "-1", "--to", "1", "--step", "0.5"},
       "(    -1.000000 /     1.000000 )\n(    -0.500000 /     0.250000 )\n"
       "(     0.000000 /     0.000000 )\n(     0.500000 /     0.250000 )\n"
       "(     1.000000 /     1.000000 )\n"},
      {{"analyse", "x^2", "--what", "table", "--of", "f1", "--from", "3", "--to", "3"},
       "(     3.000000 /     6.000000 )\n"},
      {{"analyse", "x^2", "--what", "monotony", "--from", "-2", "--to", "2", "--step", "0.5"},
       "bis    -0.000000 monoton fallend\nab     -0.000000 steigend\n"},
      {{"analyse", "x^3", "--what", "inflections", "--of", "f2", "--step", "0.5"},
       "(    -0.000000 /     0.000000 )\n"},
      {{"analyse", "x^3-3*x", "--what", "extrema", "--of", "f2"}, ""},
      {{"analyse", "x*e^(-x)", "--what", "extrema"}, "Max (    1.000000 /    0.367879 )\n"},
      {{"analyse", "x*e^(-x)", "--what", "inflections"}, "(     2.000000 /     0.270671 )\n"},
      // f'' fits 255 characters only once it is normalised.
      {{"analyse", "x/sqrt(x^2+1)", "--what", "inflections"}, "(    -0.000000 /    -0.000000 )\n"},
      {{"analyse", "sin(x)", "--what", "zeros", "--from", "-PI/2", "--to", "2*PI/3"},
       "(    -0.000000 / 0 )\n"},
      {{"analyse", "x", "--what", "integrals", "--from", "0", "--to", "1", "--step", "0.001"},
       "Die Funktion ist punktsymetrisch zum Koordinatenursprung.\n"
       "Die Funktion ist nicht achsensymetrisch zur Y-Achse.\n\nIntegrale\n-----------\n\n"
       "Flächenintegral  :    0.500000\nRotationsvolumen :    1.047198\n"
       "Mantelfläche     :    4.442883\nBogenlänge       :    1.414214\n"},
  };
  for (const auto& c : cases) {
    const CalcRun r = Calc(c.args);
    // args[3] is the analysis asked for, which tells apart cases that share a formula. The label
    // relies on --what standing directly after the formula in this table; every case needs at
    // least four arguments.
    EXPECT_EQ(r.code, kOk) << c.args[1] << " " << c.args[3];
    EXPECT_EQ(r.out, c.out) << c.args[1] << " " << c.args[3];
    EXPECT_EQ(r.err, "");
  }
}

// The constants k, l, m and the definitions must be in force before the analysis runs. Several
// cases reduce to known curves: k=1 and l=-3 turn k*x^3+l*x into x^3-3*x, with the same two
// extrema as in the test above, and k=2 gives 2*x^2-4 with zeros at plus or minus 1.414214.
TEST(Calc, FamilyConstantsAndDefinitionsReachTheAnalyses) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"analyse", "k*x^2-4", "--k", "2", "--what", "zeros"},
       "(    -1.414214 / 0 )\n(     1.414214 / 0 )\n"},
      {{"analyse", "k*x^3+l*x", "--k", "1", "--l", "-3", "--what", "extrema", "--from", "-5",
        "--to", "5", "--step", "0.5"},
       "Max (   -1.000000 /    2.000000 )\nMin (    1.000000 /   -2.000000 )\n"},
      {{"analyse", "x^3-m*x^2", "--m", "3", "--what", "inflections", "--step", "0.5"},
       "(     1.000000 /    -2.000000 )\n"},
      {{"analyse", "k*x^3-l*x", "--k", "1", "--l", "12", "--what", "monotony", "--from", "-5",
        "--to", "5", "--step", "0.5"},
       "bis    -2.000000 monoton steigend\nbis     2.000000 monoton fallend\n"
       "ab      2.000000 steigend\n"},
      {{"analyse", "g(x)", "--define", "g=x^2-1", "--what", "zeros"},
       "(    -1.000000 / 0 )\n(     1.000000 / 0 )\n"},
  };
  for (const auto& c : cases) {
    const CalcRun r = Calc(c.args);
    // Here args[3] may be the value of a constant instead of the analysis, so the formula alone is
    // the label.
    EXPECT_EQ(r.code, kOk) << c.args[1];
    EXPECT_EQ(r.out, c.out) << c.args[1];
    EXPECT_EQ(r.err, "");
  }
  // The area under 2*x^2 from 0 to 3 is 2*27/3 = 18. Only this line is searched for, which leaves
  // the rest of the integrals text free to change.
  const CalcRun area = Calc({"analyse", "k*x^2", "--k", "2", "--what", "integrals", "--from", "0",
                             "--to", "3", "--step", "0.001"});
  EXPECT_NE(area.out.find("Flächenintegral  :   18.000000\n"), std::string::npos) << area.out;
  const CalcRun report = Calc({"report", "k*x^2-4", "--k", "2", "--sections", "zeros"});
  // A report ends its lines with carriage return and line feed, where analyse prints a line feed
  // alone; the coordinates have the same layout.
  EXPECT_NE(report.out.find("(    -1.414214 / 0 )\r\n"), std::string::npos) << report.out;
  // A bad constant or definition fails the run by itself: the formula x does not use F, yet F=2X
  // is still refused.
  for (const auto& rejected : std::vector<std::vector<std::string>>{
           {"analyse", "k*x", "--k", "LN(0)", "--what", "zeros"},
           {"analyse", "x", "--define", "F=2X", "--what", "zeros"},
           {"report", "m*x", "--m", "3000000000"}})
    EXPECT_EQ(Calc(rejected).code, kRejected) << rejected[1];
}

// Covers bad formulas, bad bounds and bad steps. A step of zero or below would never reach the end
// of the range. The last two cases have valid numbers but far too many steps: from -1000 to 1000
// in steps of 0.00001 makes 200 million.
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
    // The last argument is part of the label because most cases share the formula x.
    EXPECT_EQ(r.code, kRejected) << args[1] << " " << args.back();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ACHTUNG! Fehler bei der Eingabe!\n");
  }
}

// Some work is done before the missing derivative is noticed, so these runs check for output and
// an error together, unlike the rejections above that leave standard output empty.
TEST(Calc, AnAnalysisThatNeedsADerivativeThatDidNotCompilePrintsItsLinesThenTheError) {
  std::string f = "X";  // twelve nested sines: f' no longer fits 255 characters
  // Each round adds the five characters of SIN( and ), so f ends at 1+12*5 = 61 characters. The
  // function itself is well within the limit, and only its derivative outgrows it.
  for (int i = 0; i < 12; ++i) f = "SIN(" + f + ")";
  const CalcRun integrals = Calc({"analyse", f, "--what", "integrals", "--from", "0", "--to", "1"});
  EXPECT_EQ(integrals.code, kRejected);
  // The arc length needs f', so it is printed as zero while its line stays in the list; the error
  // text then tells the reader that the list is not complete.
  EXPECT_NE(integrals.out.find("Bogenlänge       :    0.000000\n"), std::string::npos);
  EXPECT_EQ(integrals.err, "ACHTUNG! Fehler bei der Eingabe!\n");
  const CalcRun cut = Calc({"derive", "COT(X)/SQRT(X)"});  // f'' is cut at 255 characters
  EXPECT_EQ(cut.code, kRejected);
  // Both derivative lines are still printed although the second is cut, so the exit code and the
  // error text are what mark the result as unusable.
  EXPECT_EQ(std::count(cut.out.begin(), cut.out.end(), '\n'), 2);
  EXPECT_EQ(cut.err, "ACHTUNG! Fehler bei der Eingabe!\n");
  const CalcRun report = Calc({"report", f, "--sections", "zeros,inflections"});
  EXPECT_EQ(report.code, kRejected);
  // Both section headings must be present: the section that fails does not remove itself or the
  // one before it from the report.
  EXPECT_NE(report.out.find("Nullstellen der Funktion"), std::string::npos);
  EXPECT_NE(report.out.find("Wendepunkte der Funktion"), std::string::npos);
  EXPECT_EQ(report.err, "ACHTUNG! Fehler bei der Eingabe!\n");
}

// Each Calc() call is a separate run, so the definition of G can reach the second one only through
// the file. The order matters: the first run writes what the next two load.
TEST(Calc, FunctionFilesCarryDefinitionsBetweenRuns) {
  const std::string file = ::testing::TempDir() + "calc_test.fun";
  // The formula is the constant 1 and does not use g, which shows that a definition is saved
  // whether or not the formula needs it.
  EXPECT_EQ(Calc({"eval", "1", "0", "--define", "g=x^2+1", "--save-functions", file}).code, kOk);
  EXPECT_EQ(Calc({"eval", "G(3)", "0", "--load-functions", file}).out, "10\n");
  EXPECT_EQ(Calc({"derive", "G(X^2)", "--load-functions", file}).out, "(2*X)\n2\n");
  // The path is part of the message, so the user learns which file could not be loaded.
  const CalcRun missing = Calc({"normalize", "X", "--load-functions", file + ".none"});
  EXPECT_EQ(missing.code, kRejected);
  EXPECT_NE(missing.err.find(file + ".none"), std::string::npos);
  // The formula is valid here; failing to write the function file is enough to reject the run.
  EXPECT_EQ(Calc({"normalize", "X", "--save-functions", "/nonexistent/dir/f.fun"}).code, kRejected);
  // The checks above are EXPECT, not ASSERT, so a failing one does not return early and the file
  // is still removed.
  std::remove(file.c_str());
}

// Checks the report as a byte stream: header, order of sections, line ends and encoding.
TEST(Calc, ReportIsWhatThePrinterReceives) {
  const CalcRun r = Calc({"report", "x^2-4", "--from", "-3", "--to", "3", "--step", "0.5",
                          "--sections", "integrals,zeros"});
  ASSERT_EQ(r.code, kOk) << r.err;
  const std::string header =
      "Kurvendiskussion der Funktion y=X^2-4\r\nim Bereich von x= -3.0000 bis x=  3.0000\r\n"
      "\r\n\r\nf'(x) =2*X\r\nf''(x)=2\r\n\r\n\r\n";
  // The header is compared whole, with its blank lines, because the next check uses its length as
  // the place where the first section must begin.
  EXPECT_EQ(r.out.substr(0, header.size()), header);
  const std::size_t zeros =
      r.out.find("Nullstellen der Funktion y=X^2-4\r\n" + std::string(79, '-'));
  const std::size_t integrals = r.out.find("Symetrie und Integrale der Funktion y=X^2-4");
  EXPECT_EQ(zeros, header.size());  // sections in report order, whatever order was asked
  EXPECT_NE(integrals, std::string::npos);
  EXPECT_GT(integrals, zeros);
  EXPECT_NE(r.out.find("(    -2.000000 / 0 )\r\n"), std::string::npos);
  EXPECT_NE(r.out.find("Flächenintegral  :"), std::string::npos);  // UTF-8 on the way out
  const CalcRun derivative = Calc({"report", "x^3", "--of", "f1", "--sections", "table"});
  // 36 characters reach just past the caret, so the heading must already show the derivative 3*X^2
  // of x^3 and not x^3 itself.
  EXPECT_EQ(derivative.out.substr(0, 36), "Kurvendiskussion der Funktion y=3*X^");
  EXPECT_EQ(derivative.out.find("f'(x) ="), std::string::npos);  // only for f itself
  // One unknown name spoils the whole section list and counts as a usage error, while the bad
  // formula and the huge step in the next two lines are rejected input.
  EXPECT_EQ(Calc({"report", "x", "--sections", "zeros,poles"}).code, kUsage);
  EXPECT_EQ(Calc({"report", "2x"}).code, kRejected);
  EXPECT_EQ(Calc({"report", "x", "--step", "1E30"}).code, kRejected);
}

// The same usage text goes to two places: asked for, it is a result on standard output with kOk;
// after an unknown option it is an error on standard error with kUsage. Only its first line is
// compared, so options can be added without touching this test.
TEST(Calc, HelpGoesToStandardOutput) {
  for (const char* ask : {"--help", "-h"}) {
    const CalcRun r = Calc({ask});
    EXPECT_EQ(r.code, kOk) << ask;
    EXPECT_TRUE(r.out.starts_with("usage: vorlandix-calc normalize TEXT\n")) << ask;
    EXPECT_EQ(r.err, "") << ask;
  }
  const CalcRun wrong = Calc({"--helps"});
  EXPECT_EQ(wrong.code, kUsage);
  EXPECT_EQ(wrong.out, "");
  EXPECT_TRUE(wrong.err.starts_with("usage: vorlandix-calc normalize TEXT\n"));
}

// Every case is wrong in form: no command, a missing formula or x value, an option without its
// value, one positional argument too many, or a name outside the known set. Formulas that do not
// compile belong to the rejection tests instead.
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
