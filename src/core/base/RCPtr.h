#pragma once

#include "core/base/Shareable.h"

#include <atomic>
#include <cstddef>
#include <type_traits>

namespace Tovu
{

// Intrusive reference-counted pointer; the object is deleted when its last RCPtr lets go.
template <class T>
class RCPtr
{
public:
    RCPtr() = default;
    RCPtr(std::nullptr_t) {}
    RCPtr(T* p) : m_p(p) { AddRef(m_p); }
    RCPtr(const RCPtr& other) : m_p(other.m_p) { AddRef(m_p); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    RCPtr(const RCPtr<U>& other) : m_p(other.GetPtr()) { AddRef(m_p); }
    ~RCPtr() { Release(m_p); }

    // Add the new reference before releasing the old one, so self-assignment is safe.
    RCPtr& operator=(T* p)
    {
        AddRef(p);
        T* old = m_p;
        m_p = p;
        Release(old);
        return *this;
    }
    RCPtr& operator=(const RCPtr& other) { return *this = other.m_p; }

    T* GetPtr() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const RCPtr& other) const { return m_p == other.m_p; }
    bool operator==(const T* p) const { return m_p == p; }
    bool operator<(const RCPtr& other) const { return m_p < other.m_p; }

    // Drops one reference to p (null does nothing) and deletes it when that was the last.
    static void Release(T* p)
    {
        if (p && p->Shareable::m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete p;
        }
    }

private:
    static void AddRef(T* p)
    {
        if (p) {
            p->Shareable::m_refCount.fetch_add(1, std::memory_order_relaxed);
        }
    }

    T* m_p = nullptr;
};

} // namespace Tovu
