// Stored form of desktop-user passwords: a salted PBKDF2-HMAC-SHA-256 hash
// in a self-describing text,
//
//   pbkdf2-sha256$<iterations>$<salt, hex>$<derived key, hex>
//
// The iteration count travels with each hash, so raising the work factor
// later leaves existing hashes verifiable. A stored text in any other form
// (a password kept in clear by an older program, an empty column) never
// verifies: such a user logs in again only after an administrator sets a
// new password.
#pragma once

#include "platform/CString.h"

class CPasswordHash {
public:
    // Work factor written into new hashes.
    static constexpr int kDefaultIterations = 600000;
    // Bytes of random salt and of derived key.
    static constexpr int kSaltBytes = 16;
    static constexpr int kKeyBytes = 32;
    // Highest count a stored hash may name: a tampered row cannot make a
    // login spin for minutes.
    static constexpr int kMaxIterations = 10000000;

    // The stored text for a password, or "" when no random salt could be had.
    static CString Hash(const CString& strPassword);
    // True when strStored is a hash of this form and strPassword matches it.
    // Compares in constant time.
    static bool Verify(const CString& strPassword, const CString& strStored);
    // True when the text has the form of a stored hash (prefix, count, hex parts).
    static bool IsHash(const CString& strStored);

    // Work factor for new hashes of this process. Tests lower it to stay
    // quick; programs keep the default.
    static void SetIterations(int nIterations);
    static int GetIterations();
};
