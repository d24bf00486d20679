#pragma once

#include "core/base/RCPtr.h"
#include "render/gl/TovuGL.h"

namespace TovuTest
{

// The renderer a test draws with, taken out again at the end of the scope (a failed ASSERT
// included), so that no later test draws into a context that is gone. Made without one, it
// only takes out what the test's set-up installed (StartShippedScreen).
class ScopedRenderer
{
public:
    ScopedRenderer() = default;
    explicit ScopedRenderer(const Tovu::RCPtr<Tovu::TovuGLImpl>& renderer) { Tovu::TovuGL::SetImpl(renderer); }
    ~ScopedRenderer() { Tovu::TovuGL::SetImpl(nullptr); }
    ScopedRenderer(const ScopedRenderer&) = delete;
    ScopedRenderer& operator=(const ScopedRenderer&) = delete;
};

} // namespace TovuTest
