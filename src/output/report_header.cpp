/*
 * Composes the title lines of the printed discussion from the field texts, the selection and the
 * range.
 */
#include "output/report_header.h"

#include "plot/report.h"

namespace vdx::output {

namespace {

constexpr int kRangeWidth = 8;
constexpr int kRangeDecimals = 4;
const char* const kDerivativeCaptions[] = {"f'(x) =", "f''(x)="};

formula::Text255 RangeNumber(formula::Real6 v) {
  return plot::FixedText(v, kRangeWidth, kRangeDecimals);
}

}  // namespace

std::vector<formula::Text255> ReportHeaderLines(const CurveTexts& texts, int selection,
                                                formula::Real6 from, formula::Real6 to) {
  // The selection counts from 1 and the array from 0, so it must be 1 to 3; another value would
  // index outside the texts.
  std::vector<formula::Text255> lines = {formula::Text255("Kurvendiskussion der Funktion y=") +
                                             texts[static_cast<std::size_t>(selection - 1)].view(),
                                         formula::Text255("im Bereich von x=") +
                                             RangeNumber(from).view() +
                                             " bis x=" + RangeNumber(to).view(),
                                         "", ""};
  // Caption 0 goes with text 1 and caption 1 with text 2, since text 0 is f itself. The result has
  // eight lines for f and six for a derivative.
  if (selection == 1) {
    for (std::size_t d = 0; d < 2; ++d)
      lines.push_back(formula::Text255(kDerivativeCaptions[d]) + texts[d + 1].view());
  }
  lines.insert(lines.end(), {"", ""});
  return lines;
}

}  // namespace vdx::output
