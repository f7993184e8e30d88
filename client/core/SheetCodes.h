// The spreadsheet program's codes that the printed reports pass through the
// workbook interface (alignments, colour indexes, fill patterns, border
// lines, underlines).
#pragma once

namespace sheet {

constexpr int kAlignCentre = -4108;
constexpr int kAlignLeft = -4131;
constexpr int kAlignBottom = -4107;
// Automatic colour (fonts, borders, pattern colours).
constexpr int kAutomatic = -4105;
constexpr int kNoUnderline = -4142;
constexpr int kSolid = 1;
constexpr int kContinuous = 1;
constexpr int kThin = 2;
constexpr int kGrey = 15;
constexpr int kDarkGrey = 48;

} // namespace sheet
