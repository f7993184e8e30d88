/*
 * Collects the arguments as option pairs in a map, then decides from the map which single callback
 * of the jobs to run. An export template is looked at first, so a command line with both "-e" and
 * "-i" never imports. The export path refuses any command line marked invalid, while the import
 * path needs only its template and file. A refusal writes the usage text and gives 1, the same
 * code as a failed job.
 */
#include "impexp/CommandLine.h"

#include "platform/Containers.h"
#include "util/DateText.h"

const char* const kImpExpUsageText =
    "Invalid Command Prompt --\r\n"
    "   Import:\r\n"
    "\t-i <template> -f <filename>\r\n"
    "   Export:\r\n"
    "\t-e <template> -f <filename> -d <modified date> -x <expiration date>\r\n"
    "\t\tMod Date Format: mmddyyyy\r\n"
    "\t\tExp Date Format: mmddyyyy\r\n";

namespace {

// The value of an option; an empty value counts as absent.
CString Option(const CMapStringToString& options, const char* key) {
    CString value;
    options.Lookup(key, value);
    return value;
}

}  // namespace

bool IsValidCommandDate(const CString& strDate) {
    if (strDate.GetLength() != 8) return false;
    const COleDateTime date = MakeDateFromText(strDate, FALSE);
    return date.GetStatus() == COleDateTime::valid && date.GetYear() >= 1990 && date.GetYear() <= 2050;
}

CString FormatCommandDate(const COleDateTime& date) { return date.Format("%m%d%Y"); }

int RunImpExpCommandLine(const std::vector<std::string>& args, const CImpExpJobs& jobs, std::ostream& out,
                         const COleDateTime& today) {
    auto usage = [&] {
        out << kImpExpUsageText;
        out.flush();
        return 1;
    };

    // Option pairs from position 1 on; the first refused pair ends the
    // reading and marks the command line invalid.
    CMapStringToString options;
    bool bInvalid = args.size() < 2;
    for (size_t i = 1; !bInvalid && i < args.size(); i += 2) {
        const std::string& key = args[i];
        // A value may be empty but may not begin with "-": "-i -f out.txt" is refused at its first
        // pair, as is a key left without a value at the end.
        if (key.empty() || key[0] != '-' || i + 1 >= args.size() || (!args[i + 1].empty() && args[i + 1][0] == '-')) {
            // Pairs stored before the refused one stay in the map, so "-i T -f F -z" still
            // imports.
            bInvalid = true;
            break;
        }
        options.SetAt(key.c_str(), CString(args[i + 1]));
    }

    const CString strExport = Option(options, "-e");
    const CString strImport = Option(options, "-i");
    const CString strFile = Option(options, "-f");

    if (!strExport.IsEmpty()) {
        CString strModified = Option(options, "-d");
        const CString strExpiration = Option(options, "-x");
        const CString strQuery = Option(options, "-q");
        if (strFile.IsEmpty()) bInvalid = true;
        // With a query the two dates go to the job unchecked.
        if (strQuery.IsEmpty()) {
            if (!strModified.IsEmpty() && strModified.CompareNoCase("current") != 0 && !IsValidCommandDate(strModified))
                bInvalid = true;
            if (!strExpiration.IsEmpty()) {
                if (strExpiration.GetLength() != 8) return usage();
                if (!IsValidCommandDate(strExpiration)) bInvalid = true;
            }
        }
        if (bInvalid) return usage();
        // Replaced only after the checks, so the job gets eight digits instead of the word; an
        // absent date stays empty.
        if (strModified.CompareNoCase("current") == 0) strModified = FormatCommandDate(today);
        return jobs.exportMembers(strExport, strFile, strModified, strExpiration, strQuery) ? 0 : 1;
    }

    // The import runs whenever it has its template and file: the
    // administration program always starts it with exactly these two pairs.
    if (!strImport.IsEmpty() && !strFile.IsEmpty()) return jobs.importParticipants(strImport, strFile) ? 0 : 1;

    return usage();
}
