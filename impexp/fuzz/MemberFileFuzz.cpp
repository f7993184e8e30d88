// libFuzzer target: any bytes read as a member file, delimited or fixed
// width, in either encoding, give records without a crash, a leak or a
// hang, and every record the readers pass as good keeps their promises.
// The first byte chooses the kind (bit 0: delimited), the encoding (bit 1:
// windows-1252) and, above, the record length less one or the delimiter. Build and run with tools/fuzz.sh member_file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "impexp/MemberFile.h"
#include "impexp/MemberText.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool HasLineEnd(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // Bit 1: force the windows-1252 reading (a byte that is never UTF-8).
    if (mode & 2) bytes.insert(0, 1, '\xFF');
    const bool bWindows1252 = !IsValidUtf8(bytes);
    CString text = DecodeMemberFileText(bytes);
    Check(IsValidUtf8(text.str()));
    if (bWindows1252) {
        // Every character came from one byte and goes back to it.
        Check(Utf8Length(text.str()) == static_cast<int>(bytes.size()));
        Check(Utf8ToWindows1252(text.str()) == bytes);
    }

    if (mode & 1) {
        // Delimited: one of the delimiters templates use, or the text's
        // first two characters.
        static const char* const kDelimiters[] = {",", "|", "\t", " ", ";", "||", ", "};
        const unsigned pick = (mode >> 2) % 8;
        const CString delimiter = pick < 7 ? CString(kDelimiters[pick]) : Utf8Mid(text.str(), 0, 2);
        if (delimiter.IsEmpty()) return 0;
        CDelimitedRecordReader reader(text, delimiter);
        CMemberRecord record;
        int line = 0;
        while (reader.Next(record)) {
            Check(record.nLine > line);
            line = record.nLine;
            Check(!record.fields.empty());
            if (!record.strError.IsEmpty()) continue;
            for (const CString& field : record.fields) Check(field.str().find('\0') == std::string::npos);
        }
    } else {
        const int length = 1 + (mode >> 2);
        CFixedWidthRecordReader reader(text, length);
        CMemberRecord record;
        int n = 0, line = 0;
        while (reader.Next(record)) {
            ++n;
            Check(record.nLine >= line);
            line = record.nLine;
            Check(!record.strText.IsEmpty() && !HasLineEnd(record.strText.str()));
            if (record.strError.IsEmpty()) {
                Check(Utf8Length(record.strText.str()) == length);
                Check(record.strText.str().find('\0') == std::string::npos);
            }
            // Fields of the record, as the import cuts them.
            const CString field = Utf8Mid(record.strText.str(), length / 2, length);
            Check(IsValidUtf8(field.str()));
        }
        Check(n == reader.CountRecords());
    }
    return 0;
}
