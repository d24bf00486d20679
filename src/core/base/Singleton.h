#pragma once

#include <cstdlib>

namespace Tovu
{

// Lazy service holder: created on first use, deleted at exit. Exit handlers run in reverse
// order of registration, so services are destroyed in reverse order of creation; a service
// that others may still touch while they are destroyed must be created before them.
// Services are created on the main thread (or before any worker thread starts).
template <class T>
class Singleton
{
public:
    static T* Instance()
    {
        if (!s_instance) {
            s_instance = new T;
            std::atexit(&Destroy);
        }
        return s_instance;
    }

private:
    static void Destroy() { delete s_instance; }

    static inline T* s_instance = nullptr;
};

} // namespace Tovu
