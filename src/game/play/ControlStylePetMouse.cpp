/*
 * Keeps a reference to the given marker until the control style is destroyed.
 */
#include "game/play/ControlStylePetMouse.h"

namespace Tovu
{

ControlStylePetMouse::ControlStylePetMouse(const RCPtr<SolidComponent>& marker) : m_marker(marker) {}

ControlStylePetMouse::~ControlStylePetMouse()
{
    m_marker = nullptr;
}

} // namespace Tovu
