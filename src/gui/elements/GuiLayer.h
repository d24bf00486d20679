#pragma once

#include "core/base/Shareable.h"

namespace Tovu
{

// One picture of a button, drawn into the rectangle the button gives it.
class GuiLayer : public Shareable
{
public:
    ~GuiLayer() override = default;

    // Draws into the rectangle, in screen cells.
    virtual void Draw(float top, float left, float bottom, float right) = 0;
};

} // namespace Tovu
