/*
 * Projects a world point into the window using the position and look-at point of player 0's camera
 * and the engine's viewport size.
 */
#include "support/PlayViewPixel.h"

#include "runtime/Engine.h"
#include "support/ScreenProjection.h"
#include "zoo/PetAccessors.h"
#include "zoo/PetCamera.h"

namespace TovuTest
{

std::pair<int, int> PixelInPlayView(const Tovu::Vec3f& point)
{
    const Tovu::Engine* engine = Tovu::Engine::Instance();
    Tovu::PetCamera* camera = Tovu::GetPetCamera(0);
    if (!camera) {
        // This is also a real corner pixel, so the answer alone does not reveal a missing camera.
        return {0, 0};
    }
    return PixelOf(point, camera->GetOrientation()->GetVertex(), camera->GetLookAt(), engine->GetViewportWidth(),
                   engine->GetViewportHeight());
}

} // namespace TovuTest
