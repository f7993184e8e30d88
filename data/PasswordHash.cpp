/*
 * Turns a password into a salted text for storage and later tests a typed password against that
 * text. Hash draws a salt, derives a key and joins prefix, count, salt and key with "$". Verify
 * splits such a text through Parse, derives again with the salt and count found in it, and
 * compares the keys. The one piece of shared state is the iteration count, which Hash reads and
 * Verify ignores.
 */
#include "data/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

const char kPrefix[] = "pbkdf2-sha256";

// Atomic, so one thread may call SetIterations while another is inside Hash.
std::atomic<int> g_iterations{CPasswordHash::kDefaultIterations};

std::string ToHex(const unsigned char* data, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0x0f];
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two digits make one byte, high half first: "1f" gives 1 << 4 | 15 = 31. On false, out may hold
// the bytes decoded before the bad digit.
bool FromHex(const std::string& text, std::vector<unsigned char>& out) {
    if (text.empty() || text.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<unsigned char>(hi << 4 | lo));
    }
    return true;
}

struct Parsed {
    int iterations = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> key;
};

// Empty parts are kept by the split, so a trailing "$" makes a fifth part and the text is refused.
bool Parse(const std::string& stored, Parsed& p) {
    // prefix $ iterations $ salt $ key
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t pos = stored.find('$', start);
        parts.push_back(stored.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    if (parts.size() != 4 || parts[0] != kPrefix) return false;
    const std::string& count = parts[1];
    // Nine digits at most keep n below 2147483647, so the sum cannot overflow a 32-bit long before
    // the range test.
    if (count.empty() || count.size() > 9 || count[0] == '0') return false;
    long n = 0;
    for (char c : count) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > CPasswordHash::kMaxIterations) return false;
    p.iterations = static_cast<int>(n);
    if (!FromHex(parts[2], p.salt) || p.salt.size() > 64) return false;
    // The key length must match exactly, because Verify compares kKeyBytes bytes without looking
    // at the vector's size.
    if (!FromHex(parts[3], p.key) || p.key.size() != CPasswordHash::kKeyBytes) return false;
    return true;
}

bool Derive(const CString& password, const unsigned char* salt, size_t saltLen, int iterations, unsigned char* key) {
    return PKCS5_PBKDF2_HMAC(password.GetString(), password.GetLength(), salt, static_cast<int>(saltLen), iterations,
                             EVP_sha256(), CPasswordHash::kKeyBytes, key) == 1;
}

}  // namespace

CString CPasswordHash::Hash(const CString& strPassword) {
    unsigned char salt[kSaltBytes];
    unsigned char key[kKeyBytes];
    if (RAND_bytes(salt, sizeof salt) != 1) return CString();
    const int iterations = GetIterations();
    if (!Derive(strPassword, salt, sizeof salt, iterations, key)) return CString();
    // With the default count the text is 13 + 1 + 6 + 1 + 32 + 1 + 64 = 118 characters long.
    CString result = CString::Sprintf("%s$%d$%s$%s", kPrefix, iterations, ToHex(salt, sizeof salt).c_str(),
                                      ToHex(key, sizeof key).c_str());
    // A plain memset of an array about to go out of scope could be optimised away.
    OPENSSL_cleanse(key, sizeof key);
    return result;
}

bool CPasswordHash::Verify(const CString& strPassword, const CString& strStored) {
    Parsed p;
    if (!Parse(strStored.str(), p)) return false;
    unsigned char key[kKeyBytes];
    if (!Derive(strPassword, p.salt.data(), p.salt.size(), p.iterations, key)) return false;
    const bool match = CRYPTO_memcmp(key, p.key.data(), kKeyBytes) == 0;
    OPENSSL_cleanse(key, sizeof key);
    return match;
}

bool CPasswordHash::IsHash(const CString& strStored) {
    Parsed p;
    return Parse(strStored.str(), p);
}

void CPasswordHash::SetIterations(int nIterations) {
    if (nIterations < 1) nIterations = 1;
    // Parse refuses a higher count, so a hash made with one could never verify.
    if (nIterations > kMaxIterations) nIterations = kMaxIterations;
    g_iterations = nIterations;
}

int CPasswordHash::GetIterations() { return g_iterations; }
