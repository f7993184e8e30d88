// Arrays, maps and the common base of row objects, in the shape the table
// classes and pages use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/CString.h"

using INT_PTR = std::intptr_t;
// A position in a map's iteration: 0 is the end; otherwise one past the
// index of the next entry.
using POSITION = std::intptr_t;

// Base of row objects and other owned items.
class CObject {
public:
    virtual ~CObject() = default;
};

// A growable array with the class library's member names. GetAt and
// operator[] do not test the index.
template <typename T>
class CArrayOf {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }
    // A negative size counts as 0. Growing adds value-initialised items (0, null or an empty
    // object), and shrinking drops items from the end.
    void SetSize(int n) { m_items.resize(static_cast<size_t>(n > 0 ? n : 0)); }
    const T& GetAt(int i) const { return m_items[static_cast<size_t>(i)]; }
    T& ElementAt(int i) { return m_items[static_cast<size_t>(i)]; }
    void SetAt(int i, const T& v) { m_items[static_cast<size_t>(i)] = v; }
    void SetAtGrow(int i, const T& v) {
        // Growing first is what makes the unchecked SetAt valid for an index past the end: setting
        // index 4 in an array of 2 gives size 5, with default items at 2 and 3. A negative index
        // is not caught here.
        if (i >= GetSize()) SetSize(i + 1);
        SetAt(i, v);
    }
    const T& operator[](int i) const { return m_items[static_cast<size_t>(i)]; }
    T& operator[](int i) { return m_items[static_cast<size_t>(i)]; }
    int Add(const T& v) { m_items.push_back(v); return GetSize() - 1; }
    int Append(const CArrayOf& other) {
        // The old size is the index where the first appended item lands, so it has to be read
        // before the insert.
        const int first = GetSize();
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return first;
    }
    void Copy(const CArrayOf& other) { m_items = other.m_items; }
    void InsertAt(int i, const T& v, int count = 1) {
        // The clamp turns a position below 0 into the front and one past the end into an append.
        m_items.insert(m_items.begin() + std::clamp(i, 0, GetSize()), static_cast<size_t>(count), v);
    }
    void RemoveAt(int i, int count = 1) {
        if (i < 0 || count <= 0 || i >= GetSize()) return;
        // A count that reaches past the end removes only what is there: with 5 items, i = 3 and
        // count = 4 erase indexes 3 and 4.
        m_items.erase(m_items.begin() + i, m_items.begin() + std::min(GetSize(), i + count));
    }
    void RemoveAll() { m_items.clear(); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    std::vector<T>& items() { return m_items; }
    const std::vector<T>& items() const { return m_items; }

private:
    std::vector<T> m_items;
};

class CStringArray : public CArrayOf<CString> {};
class CDWordArray : public CArrayOf<DWORD> {};
class CUIntArray : public CArrayOf<UINT> {};
class CPtrArray : public CArrayOf<void*> {};
// The elements are plain pointers, so removing them or destroying the array does not delete the
// objects.
class CObArray : public CArrayOf<CObject*> {};

// An array of pointers that does not own what it points to (the owner
// deletes the items, as the table classes do in RemoveAll).
template <typename Base, typename TPtr>
class CTypedPtrArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    TPtr GetAt(int i) const { return m_items[static_cast<size_t>(i)]; }
    TPtr operator[](int i) const { return m_items[static_cast<size_t>(i)]; }
    TPtr& ElementAt(int i) { return m_items[static_cast<size_t>(i)]; }
    void SetAt(int i, TPtr p) { m_items[static_cast<size_t>(i)] = p; }
    int Add(TPtr p) { m_items.push_back(p); return GetSize() - 1; }
    // Unlike SetAt, which needs an existing index, this accepts any position and clamps it into
    // the array.
    void InsertAt(int i, TPtr p) { m_items.insert(m_items.begin() + std::clamp(i, 0, GetSize()), p); }
    void RemoveAt(int i, int count = 1) {
        if (i < 0 || count <= 0 || i >= GetSize()) return;
        m_items.erase(m_items.begin() + i, m_items.begin() + std::min(GetSize(), i + count));
    }
    // Drops the pointers only. An owner that has to delete the items must do so before this call,
    // while it can still reach them.
    void RemoveAll() { m_items.clear(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<TPtr> m_items;
};

// A map from text keys to values. Iteration (GetStartPosition and
// GetNextAssoc) visits the entries in the order they were first set.
template <typename V>
class CMapStringTo {
public:
    explicit CMapStringTo(int /*blockSize*/ = 10) {}
    int GetCount() const { return static_cast<int>(m_index.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_index.empty(); }
    // On a missing key the caller's value is left as it was, so the return value is what tells the
    // two cases apart.
    BOOL Lookup(const char* key, V& value) const {
        auto it = m_index.find(CString(key));
        if (it == m_index.end()) return FALSE;
        value = m_entries[it->second].second;
        return TRUE;
    }
    // The pointer leads into m_entries, so adding a key may move the storage and removing one may
    // shift it; use the pointer before the next such change.
    const V* PLookup(const char* key) const {
        auto it = m_index.find(CString(key));
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    void SetAt(const char* key, const V& value) {
        CString k(key);
        auto it = m_index.find(k);
        if (it != m_index.end()) {
            // Setting a key again keeps its place, so the iteration order is that of the first
            // setting.
            m_entries[it->second].second = value;
            return;
        }
        // The size before the append is the index that the new entry is about to get, so these two
        // lines must stay in this order.
        m_index.emplace(k, m_entries.size());
        m_entries.emplace_back(k, value);
    }
    // Even a plain read adds a missing key, with the value V() (0 for an int, null for a pointer);
    // use Lookup or PLookup to test for a key. The reference has the same limited life as the
    // pointer from PLookup.
    V& operator[](const char* key) {
        CString k(key);
        auto it = m_index.find(k);
        if (it != m_index.end()) return m_entries[it->second].second;
        m_index.emplace(k, m_entries.size());
        m_entries.emplace_back(k, V());
        return m_entries.back().second;
    }
    BOOL RemoveKey(const char* key) {
        auto it = m_index.find(CString(key));
        if (it == m_index.end()) return FALSE;
        // The index is copied out because erasing the map node ends the life of the iterator.
        const size_t at = it->second;
        m_index.erase(it);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        // Entries behind the removed one have moved down by one, so their stored indexes must
        // follow: removing index 1 of 4 turns 2 and 3 into 1 and 2. This makes a removal linear in
        // the size of the map.
        for (auto& e : m_index)
            if (e.second > at) --e.second;
        return TRUE;
    }
    void RemoveAll() {
        m_index.clear();
        m_entries.clear();
    }
    POSITION GetStartPosition() const { return m_entries.empty() ? 0 : 1; }
    // The position must not be 0 on entry. With 3 entries, position 1 reads index 0 and becomes 2,
    // and position 3 reads index 2 and becomes 0. Removing an already visited key during the loop
    // shifts the later entries down, so the next one would be skipped.
    void GetNextAssoc(POSITION& pos, CString& key, V& value) const {
        const size_t i = static_cast<size_t>(pos - 1);
        key = m_entries[i].first;
        value = m_entries[i].second;
        pos = (i + 1 < m_entries.size()) ? static_cast<POSITION>(i + 2) : 0;
    }

private:
    // The entries in the order they were added; m_index holds each key's index into this vector.
    // Every change must update both, or lookups reach the wrong entry.
    std::vector<std::pair<CString, V>> m_entries;
    std::unordered_map<CString, size_t> m_index;
};

using CMapStringToString = CMapStringTo<CString>;
using CMapStringToPtr = CMapStringTo<void*>;
using CMapStringToOb = CMapStringTo<CObject*>;
using CMapStringToInt = CMapStringTo<int>;
