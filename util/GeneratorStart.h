// Starting the web-site generator from a desktop program: the program file
// in the program folder (an absolute path, no search), the arguments each
// passed as it stands, never through a shell, and never waited for.
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"

// The generator's file in the program folder, and its first argument.
inline constexpr const char* kGeneratorProgram = "VkQbWeb.exe";
inline constexpr const char* kGeneratorArgument = "Quorbell";
// What a run prints when another run holds its page folder.
inline constexpr const char* kGeneratorFolderBusyText = "Another run is writing this folder.";

// "" on success, else the failure text of a program start ("Error:
// ShellExecute Falied" and the reason).
CString VkStartGenerator(const CStringArray& args);
