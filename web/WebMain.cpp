// VkQbWeb: writes the league's web site from the database and hands the
// page folder to publishing. See RunControl.h for the command line and the
// exit codes.
#include <string>
#include <vector>

#include "web/RunControl.h"

int main(int argc, char** argv) { return RunWebGenerator(std::vector<std::string>(argv, argv + argc)); }
