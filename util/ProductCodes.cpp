/*
 * Turns a one-letter product code into a display name by scanning one static table; the lookup for
 * read-only messages first narrows its code to one of two, then uses the same scan.
 */
#include "util/ProductCodes.h"

CString VkProductName(const CString& strCode) {
    static const struct {
        const char* code;
        const char* name;
    } kProducts[] = {
        {kQuorbellProductCode, "Quorbell"},
        {kLindqorProductCode, "Lindqor"},
        {kTessamarProductCode, "Tessamar"},
        {kBexmoraProductCode, "Bexmora"},
    };
    for (const auto& p : kProducts)
        if (strCode == p.code) return p.name;
    return CString();
}

CString VkOtherProductName(const CString& strAddedBy) {
    return VkProductName(strAddedBy == kLindqorProductCode ? kLindqorProductCode : kTessamarProductCode);
}
