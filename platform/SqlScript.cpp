/*
 * Gathers a script's lines into statements, skipping blank and comment lines even in the middle of
 * one.
 */
#include "platform/SqlScript.h"

#include <sstream>

void SplitSqlScript(const CString& strText, CStringArray& statements) {
    std::istringstream in(strText.str());
    std::string line;
    CString current;
    while (std::getline(in, line)) {
        CString l(line);
        l.TrimRight();
        if (CString(l).TrimLeft().IsEmpty() || CString(l).TrimLeft().Left(2) == "--") continue;
        if (!current.IsEmpty()) current += "\n";
        current += l;
        // Blank lines were skipped above, so a last character exists; a semicolon within a line
        // ends nothing.
        if (l[l.GetLength() - 1] == ';') {
            current.Delete(current.GetLength() - 1);
            if (!CString(current).Trim().IsEmpty()) statements.Add(current);
            current.Empty();
        }
    }
    if (!current.Trim().IsEmpty()) statements.Add(current);
}
