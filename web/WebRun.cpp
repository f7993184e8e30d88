#include "WebRun.h"

#include <cstdlib>
#include <cstdio>

#include "SportReads.h"
#include "StatisticSums.h"

namespace {

// The run made last of those that live.
CWebRun* s_pCurrentRun = nullptr;

}  // namespace

CWebRun::CWebRun() : m_pOuter(s_pCurrentRun) { s_pCurrentRun = this; }

CWebRun::~CWebRun() { s_pCurrentRun = m_pOuter; }

CWebRun& CWebRun::Current() {
    if (!s_pCurrentRun) {
        std::fprintf(stderr, "A page function was called outside a run of the generator.\n");
        std::abort();
    }
    return *s_pCurrentRun;
}
