// Files of SQL statements (the create statements of the schema): each
// statement ends with ";" at the end of a line; lines that start with "--"
// are comments.
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"

// Appends the statements of a script's text, without their ";".
void SplitSqlScript(const CString& strText, CStringArray& statements);
