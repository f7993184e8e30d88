/*
 * Starts the generator program and turns the ShellExecute-style result, where codes above 32 mean
 * success, into a text.
 */
#include "util/GeneratorStart.h"

#include "platform/Shell.h"

CString VkStartGenerator(const CStringArray& args) {
    CString reason;
    const int code = ShellExecuteOpen(kGeneratorProgram, args, &reason);
    if (code > 32) return CString();
    return CString(kShellExecuteFailed) + reason;
}
