/*
 * Wraps a recursive mutex and adds a scoped lock whose m_held flag lets it unlock just once.
 */
#include "core/base/Mutex.h"

namespace Tovu
{

void Mutex::Lock()
{
    m_mutex.lock();
}

void Mutex::Unlock()
{
    m_mutex.unlock();
}

MutexLock::MutexLock(Mutex& mutex) : m_mutex(mutex), m_held(true)
{
    m_mutex.Lock();
}

MutexLock::~MutexLock()
{
    Unlock();
}

void MutexLock::Unlock()
{
    if (m_held) {
        m_held = false;
        m_mutex.Unlock();
    }
}

} // namespace Tovu
