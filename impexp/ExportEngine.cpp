#include "ExportEngine.h"

#include <iostream>

bool ExportMembers(CString, CString, CString, CString, CString, std::ostream&) { return false; }
bool ExportMembers(CString t, CString f, CString d, CString x, CString q) { return ExportMembers(t, f, d, x, q, std::cout); }
