#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace TovuTest
{

// Sets an environment variable, or clears it for a null value, until the end of the scope,
// when its old value (or its absence) comes back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* const old = std::getenv(name)) {
            m_old = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (m_old) {
            setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const std::string m_name;
    std::optional<std::string> m_old;
};

} // namespace TovuTest
