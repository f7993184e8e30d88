// The command line of VkImpExp: option pairs ("-i" template, "-f" file, ...),
// the choice of the one job a run does, the checks of the export's dates, the
// usage text and the exit code.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/OleDateTime.h"

// Written to standard output whenever the command line is refused.
extern const char* const kImpExpUsageText;

// The jobs a run can choose; each returns true on success.
struct CImpExpJobs {
    // Template name, file name.
    std::function<bool(CString, CString)> importParticipants;
    // Template name, file name, modified date, expiration date, query.
    std::function<bool(CString, CString, CString, CString, CString)> exportMembers;
};

// An eight-digit date mmddyyyy of the export's options: each part read as
// atoi reads it, the year between 1990 and 2050, the day within its month.
bool IsValidCommandDate(const CString& strDate);

// A date in the options' eight-digit form mmddyyyy.
CString FormatCommandDate(const COleDateTime& date);

// Reads the arguments (args[0] is the program and is skipped), runs at most
// one job and returns the exit code: 0 when the job succeeded, 1 otherwise.
// The usage text goes to out; today is the date that "-d current" stands for.
int RunImpExpCommandLine(const std::vector<std::string>& args, const CImpExpJobs& jobs, std::ostream& out,
                         const COleDateTime& today);
