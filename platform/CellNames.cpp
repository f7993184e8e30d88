// Cell names in A1 notation: column letters and the row number.
#include "platform/ExcelWorkbook.h"

#include <cstdlib>
#include <string>

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

char ColumnNumberToLetter(int nNumber)
{
    // Numbers outside 2 to 26 all give 'A', so the result is a capital letter whatever comes in.
    return nNumber >= 2 && nNumber <= 26 ? static_cast<char>('A' + nNumber - 1) : 'A';
}

int ColumnLetterToNumber(char chLetter)
{
    return chLetter >= 'B' && chLetter <= 'Z' ? chLetter - 'A' + 1 : 1;
}

CString GetCellName(int nColumn, int nRow)
{
    CString name;
    if (nColumn <= 26) {
        name.Format("%c%d", ColumnNumberToLetter(nColumn), nRow);
    } else if (nColumn <= 702) {
        // Subtracting 1 first keeps Z at the end of its block: column 52 gives 51 / 26 = 1 and 51
        // % 26 + 1 = 26, "AZ".
        name.Format("%c%c%d", ColumnNumberToLetter((nColumn - 1) / 26), ColumnNumberToLetter((nColumn - 1) % 26 + 1),
                    nRow);
    } else {
        // Past ZZ the letters go on as AAA, AAB, ...
        std::string letters;
        // The last letter comes out first, so each new one goes in at the front; 703 leaves 27,
        // then 1, then 0, which makes "AAA".
        for (int n = nColumn; n > 0; n = (n - 1) / 26)
            letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
        name.Format("%s%d", letters, nRow);
    }
    return name;
}

int GetCellRow(CString strCell)
{
    std::string kept;
    for (char c : strCell.str())
        if (!IsLetter(c))
            kept += c;
    // A name without digits leaves an empty text, for which atoi gives 0.
    return std::atoi(kept.c_str());
}

CString GetCellColumn(CString strCell)
{
    std::string letters;
    for (char c : strCell.str())
        if (IsLetter(c))
            letters += c;
    return CString(letters);
}

int GetCellColumnNumber(CString strCell)
{
    CString letters = GetCellColumn(strCell);
    if (letters.GetLength() <= 1)
        return ColumnLetterToNumber(letters.GetLength() == 1 ? letters[0] : '\0');
    // For "AB" this is 26 * 1 + 2 = 28.
    return 26 * ColumnLetterToNumber(letters[0]) + ColumnLetterToNumber(letters[1]);
}
