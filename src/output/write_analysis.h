#pragma once

#include <string_view>

#include "formula/text.h"
#include "plot/curve_set.h"
#include "plot/report.h"
#include "toolkit/application.h"
#include "toolkit/list_box.h"

// The two destinations of one analysis of the curve discussion.
namespace vdx::output {

// The result list of the analysis page: emptied, then given the analysis lines.
void WriteAnalysisToList(const plot::CurveSet& curves, const plot::AnalysisRequest& request,
                         toolkit::ListBox& list);

enum class SectionPrint {
  Printed,
  Refused,        // the request cannot be computed (MathError set); the port was not opened
  PrinterFailed,  // the port could not be opened, or the job lost bytes
};

// One printer job on the settings' port: the printer codes the (upper-cased) printer string
// names, then the section with its title lines.
SectionPrint WriteAnalysisToPrinter(const plot::CurveSet& curves,
                                    const plot::AnalysisRequest& request,
                                    const formula::Text255& heading, std::string_view printerString,
                                    const toolkit::PrinterCodes* codes);

}  // namespace vdx::output
