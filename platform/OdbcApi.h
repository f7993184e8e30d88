// The unixODBC headers, included so that they agree with our own Windows
// type names (CString.h): the driver manager's headers declare DWORD as a
// 32-bit type and BOOL as a macro, which would clash with ours. Include this
// header instead of <sql.h>, <sqlext.h> or <odbcinst.h>.
#pragma once

#include "platform/CString.h"

#pragma push_macro("DWORD")
#pragma push_macro("BOOL")
#undef DWORD
#define DWORD vk_odbc_DWORD
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <odbcinst.h>
#undef DWORD
#undef BOOL
#pragma pop_macro("BOOL")
#pragma pop_macro("DWORD")
