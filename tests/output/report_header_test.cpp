/*
 * Compares whole report headings, built from the three curve texts, a curve number and an x range,
 * with the expected German lines, blank ones included.
 */
#include "output/report_header.h"

#include <gtest/gtest.h>

#include <vector>

namespace vdx::output {
namespace {

using formula::Text255;

const CurveTexts kTexts = {"X^3-3*X", "3*X^2-3", "(3*(2*X))"};

TEST(ReportHeader, TheDerivativesFollowOnlyForFItself) {
  const std::vector<Text255> f = {"Kurvendiskussion der Funktion y=X^3-3*X",
                                  "im Bereich von x= -3.0000 bis x=  2.5000",
                                  "",
                                  "",
                                  "f'(x) =3*X^2-3",
                                  "f''(x)=(3*(2*X))",
                                  "",
                                  ""};
  // Curve 1 gets two derivative lines between the blank pairs, eight lines in all; curve 3 gets
  // six and has its own text in the first line.
  EXPECT_EQ(ReportHeaderLines(kTexts, 1, -3, 2.5), f);
  const std::vector<Text255> f2 = {"Kurvendiskussion der Funktion y=(3*(2*X))",
                                   "im Bereich von x=  0.0000 bis x=  1.0000",
                                   "",
                                   "",
                                   "",
                                   ""};
  EXPECT_EQ(ReportHeaderLines(kTexts, 3, 0, 1), f2);
}

TEST(ReportHeader, RangeNumbersAreNotCut) {
  // Numbers are padded to eight characters with four decimals, but -123456.7500 needs twelve and
  // widens the line. -0.00001 rounds to zero and keeps its sign.
  const auto lines = ReportHeaderLines(kTexts, 2, -123456.75, -0.00001);
  EXPECT_EQ(lines[0], "Kurvendiskussion der Funktion y=3*X^2-3");
  EXPECT_EQ(lines[1], "im Bereich von x=-123456.7500 bis x= -0.0000");
}

}  // namespace
}  // namespace vdx::output
