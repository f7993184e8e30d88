#include "web/WebRun.h"

#include "web/SportReads.h"
#include "web/StatisticSums.h"
#include "web/WebPages.h"

CWebRun::CWebRun() = default;

CWebRun::~CWebRun() {
    // The roster pages being built use the reads; both end before the rest.
    EndRosterPagesBehind();
    EndReadsAhead();
}

void CWebRun::BeginReadsAhead(std::vector<CQBSport> sports) {
    // One at a time.
    if (readsAhead || sports.empty()) return;
    readsAhead = std::make_unique<CSportReadsAhead>(*this, std::move(sports));
}

void CWebRun::EndReadsAhead() {
    if (!readsAhead) return;
    NoteWorkerFailures(readsAhead->Stop());
    readsAhead.reset();
}

void CWebRun::BeginRosterPagesBehind(long lQBSportID) {
    // One at a time, and only for pages that read nothing more and whose
    // files are written behind.
    if (rosterPagesBehind || !ActiveSportReads(lQBSportID) || !Sink().WritesBehind()) return;
    rosterPagesBehind = std::make_unique<CRosterPagesBehind>(*this);
}

void CWebRun::EndRosterPagesBehind() {
    if (!rosterPagesBehind) return;
    NoteWorkerFailures(rosterPagesBehind->Stop(), "A roster page could not be built: ");
    rosterPagesBehind.reset();
}

void CWebRun::NoteWorkerFailures(const std::vector<CString>& thrown, const CString& strWhat) {
    for (const CString& failure : thrown) NoteWebFailure(strWhat + failure);
}
