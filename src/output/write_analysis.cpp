/*
 * Turns one curve analysis into text for either a list box on the screen or a printer job. The
 * report code composes the lines for both, and nothing is kept between calls.
 */
#include "output/write_analysis.h"

#include "output/printer_output.h"

namespace vdx::output {

void WriteAnalysisToList(const plot::CurveSet& curves, const plot::AnalysisRequest& request,
                         toolkit::ListBox& list) {
  const auto lines = plot::ResultListLines(curves, request);
  std::unique_ptr<toolkit::StringNode> entries;
  // Each new node takes the chain built so far as its tail, so going from the last line to the
  // first leaves them in reading order.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    entries = toolkit::NewNode(line->view(), std::move(entries));
  list.SetList(std::move(entries));
}

SectionPrint WriteAnalysisToPrinter(const plot::CurveSet& curves,
                                    const plot::AnalysisRequest& request,
                                    const formula::Text255& heading, std::string_view printerString,
                                    const toolkit::PrinterCodes* codes) {
  const auto section = plot::PrinterSection(curves, request, heading);
  if (section.empty()) return SectionPrint::Refused;
  PrinterOutput out;
  if (!out.Open(formula::UpperCase(printerString).view(), codes))
    return SectionPrint::PrinterFailed;
  out.Write(plot::PrinterText(section));
  // Bytes can still be lost when the job ends, so Close decides the result.
  return out.Close() ? SectionPrint::Printed : SectionPrint::PrinterFailed;
}

}  // namespace vdx::output
