// VkImpExp: one import or export per run, chosen by the command line; exit
// code 0 when the job succeeded, 1 otherwise.
#include <iostream>
#include <string>
#include <vector>

#include "impexp/CommandLine.h"
#include "impexp/ExportEngine.h"
#include "impexp/ImportEngine.h"
#include "platform/Notice.h"

int main(int argc, char** argv) {
    // Notices of the layers below (a refused query, a bad configuration)
    // go to standard error.
    CConsoleNoticeSink sink;
    CScopedNoticeSink scoped(sink);
    std::vector<std::string> args(argv, argv + argc);
    CImpExpJobs jobs;
    jobs.importParticipants = [](CString strTemplate, CString strFile) {
        return ImportParticipants(strTemplate, strFile);
    };
    jobs.exportMembers = [](CString strTemplate, CString strFile, CString strModified, CString strExpiration,
                            CString strQuery) {
        return ExportMembers(strTemplate, strFile, strModified, strExpiration, strQuery);
    };
    return RunImpExpCommandLine(args, jobs, std::cout, COleDateTime::GetCurrentTime());
}
