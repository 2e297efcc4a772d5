#pragma once

#include <cstdint>

#include "toolkit/application.h"
#include "toolkit/notebook.h"

// The input page: the function, the coordinate system, the ranges of tick marks, labels and
// drawing, the graph colour, the drawing options and the family constants.
namespace vdx::app {

namespace input {
inline constexpr std::uint16_t kFunction = 105;
inline constexpr std::uint16_t kCoordinates = 106;  // minx, miny, maxx, maxy: 106 to 109
inline constexpr std::uint16_t kMarks = 110;        // six fields, 110 to 115
inline constexpr std::uint16_t kLabels = 116;       // six fields, 116 to 121
inline constexpr std::uint16_t kDrawing = 122;      // five fields, 122 to 126
inline constexpr std::uint16_t kOptimalStep = 127;
inline constexpr std::uint16_t kFamilyFields = 128;  // von, bis, Step of k, l, m: 128 to 136
inline constexpr std::uint16_t kUseFamilies = 137;
inline constexpr std::uint16_t kCompleteMarks = 138;
inline constexpr std::uint16_t kCompleteLabels = 139;
inline constexpr std::uint16_t kCompleteDrawing = 140;
inline constexpr std::uint16_t kDrawGraph = 142;
inline constexpr std::uint16_t kNewPicture = 143;
inline constexpr std::uint16_t kMultiColour = 166;
inline constexpr std::uint16_t kQuit = 173;
inline constexpr std::uint16_t kConnectPoints = 174;
inline constexpr std::uint16_t kGraphColour = 200;
inline constexpr std::uint16_t kCompile = 202;
inline constexpr std::uint16_t kColourPanel = 2000;
}  // namespace input

// Inserts the page's controls into the notebook's input page in their focus order.
void BuildInputPage(toolkit::Notebook& notebook);
// The start values of the page's fields, boxes and the colour control.
void SetInputStartValues(toolkit::Notebook& notebook);
// The range fields of the columns whose "Komplett.." box is checked are skipped by the focus.
void SetInputFieldKinds(toolkit::Application& app, toolkit::Notebook& notebook);

}  // namespace vdx::app
