#include "WebRun.h"

#include "SportReads.h"
#include "StatisticSums.h"
#include "WebPages.h"

CWebRun::CWebRun() = default;

CWebRun::~CWebRun() {
    // The roster pages being built use the reads; both end before the rest.
    EndRosterPagesBehind();
    EndReadsAhead();
}

void CWebRun::BeginReadsAhead(std::vector<CQBSport> sports) {
    EndReadsAhead();
    readsAhead = std::make_unique<CSportReadsAhead>(*this, std::move(sports));
}

void CWebRun::EndReadsAhead() {
    if (!readsAhead) return;
    NoteWorkerFailures(readsAhead->Stop());
    readsAhead.reset();
}

void CWebRun::BeginRosterPagesBehind(long lQBSportID) {
    EndRosterPagesBehind();
    // Only pages that read nothing more and whose files are written behind.
    if (!ActiveSportReads(lQBSportID) || !Sink().WritesBehind()) return;
    rosterPagesBehind = std::make_unique<CRosterPagesBehind>(*this);
}

void CWebRun::EndRosterPagesBehind() {
    if (!rosterPagesBehind) return;
    NoteWorkerFailures(rosterPagesBehind->Stop(), "A roster page could not be built: ");
    rosterPagesBehind.reset();
}

void CWebRun::NoteWorkerFailures(const std::vector<CString>& failures, const CString& strWhat) {
    for (const CString& failure : failures) NoteWebFailure(strWhat + failure);
}
