// The run of VkQbWeb: the command line, one mode, publishing, the exit code.
#pragma once

#include <string>
#include <vector>

// Exit codes of the program.
enum WebExitCode {
    kWebExitOk = 0,
    kWebExitNoArguments = 1,  // no argument at all (nothing printed)
    kWebExitWrongProduct = 2, // the first argument is not "Quorbell"
    kWebExitModeFailed = 3,   // the database could not be opened, a query failed or a page was not written
    kWebExitPublishFailed = 4, // the mode succeeded but the upload program could not be started
    // another run held the page folder: this one wrote and published nothing
    // ("Another run is writing this folder.")
    kWebExitFolderBusy = 4
};

// The product word every caller passes first.
inline constexpr const char* kWebProductWord = "Quorbell";

// Runs the generator for the command line (args[0] the program): checks the
// product word, opens the database, runs the mode, publishes when it
// succeeded and prints "Finished...Closing". Returns the exit code.
int RunWebGenerator(const std::vector<std::string>& args);
