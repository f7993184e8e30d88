// Pieces that the statistics, roster, Top Ten and Game of the Day pages
// share.
#pragma once

#include "util/HtmlFile.h"
#include "web/WebPageSettings.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

// The end of a page whose content stands in a centred block: a rule in
// standings_font, the end of the block, the footer, the end of the page.
// True when the page is complete.
inline bool EndCentredPage(CWebRun& run, CHtmlFile& page) {
    page.WriteHorizontalRule(run.settings.standings_font);
    page.EndCenter();
    WritePageFooter(run, page);
    page.WriteEnd(false);
    return run.FinishPage(page);
}
