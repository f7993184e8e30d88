// Publishing: hands the page folder to the upload program or to the
// configured external program, never through a shell.
#include <cstdlib>

#include "platform/Notice.h"
#include "data/Options.h"
#include "util/ProductCodes.h"
#include "platform/Shell.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

namespace {

// The integer value of an option's flag text; 0 when the option is missing.
int OptionFlag(CQBOptions& options, const char* pszOption) {
    if (options.GetQBOptionByOption(pszOption, "flag") < 1) return 0;
    return std::atoi(options.GetAt(0)->GetFlag());
}

}  // namespace

bool PublishWebPages(CWebRun& run, CString strMode) {
    const CWebPageSettings& s = run.settings;
    CString program;
    CStringArray args;
    if (s.ftp_option == 0) {
        CQBOptions options(run.WebDatabase());
        const int removeWebFiles = OptionFlag(options, "Remove Web Files");
        // The upload program in the program folder, with the product code,
        // the mode (one argument, whatever its text) and the removal flag.
        program = WebProgramFolder() + "/VkFTP.exe";
        args.Add(kQuorbellProductCode);
        args.Add(strMode);
        args.Add(CString::Sprintf("%d", removeWebFiles));
    } else if (s.ftp_option == 1) {
        // The configured program, its stored argument text split into
        // arguments by the command-line rules (no shell ever sees it).
        program = s.external_program;
        args = SplitCommandLine(s.command_line_argument);
    } else {
        return true;  // no transfer
    }

    bool ok = run.EnsurePageFolder();

    CString reason;
    const int code = program.IsEmpty() ? SE_ERR_FNF : ShellExecuteOpen(program, args, &reason);
    if (code <= 32) {
        if (program.IsEmpty()) reason = ShellExecuteReason(code, program);
        AfxMessageBox(CString(kShellExecuteFailed) + reason, MB_OK);
        run.NoteWebFailure(CString());
        ok = false;
    }
    return ok;
}
