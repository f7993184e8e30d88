#include "ProductCodes.h"

CString VkProductName(const CString& strCode) {
    static const struct {
        const char* code;
        const char* name;
    } kProducts[] = {
        {kQuorbellProductCode, "Quorbell"},
        {"L", "Lindqor"},
        {"T", "Tessamar"},
        {"B", "Bexmora"},
    };
    for (const auto& p : kProducts)
        if (strCode == p.code) return p.name;
    return CString();
}

CString VkOtherProductName(const CString& strAddedBy) { return VkProductName(strAddedBy == "L" ? "L" : "T"); }
