// The reports of a desktop program fill their workbooks in the office
// suite's spreadsheet program (without the office suite built in, every
// report says it cannot find it).
#pragma once

// Previews are written as PDF (the pane shows them in the desktop's
// viewer); bPrintToPdf sends printouts to PDF as well, printer or not
// (tests).
void UseOfficeForReports(bool bPrintToPdf);
