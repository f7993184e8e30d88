/*
 * Registers the factory through which reports get their workbook, or clears it in a build without
 * VK_HAVE_OFFICE.
 */
#include "desktop/office/OfficeReports.h"

#include "desktop/core/ReportRun.h"

#ifdef VK_HAVE_OFFICE
#include "platform/office/ExcelHelper.h"
#endif

void UseOfficeForReports([[maybe_unused]] bool bPrintToPdf) {
#ifdef VK_HAVE_OFFICE
    // bPrintToPdf is captured by value because the factory can run after this function has
    // returned.
    SetWorkbookFactory([bPrintToPdf](const CReportOutput& output) -> std::unique_ptr<IExcelWorkbook> {
        auto book = std::make_unique<CExcelHelper>();
        book->SetPdfOutput(output.pdfFolder, output.pdfStem);
        book->SetPreviewToPdf(TRUE);
        book->SetPrintToPdf(bPrintToPdf ? TRUE : FALSE);
        return book;
    });
#else
    SetWorkbookFactory(nullptr);
#endif
}
