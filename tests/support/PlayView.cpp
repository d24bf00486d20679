#include "support/PlayView.h"

#include "runtime/Engine.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/ScreenProjection.h"
#include "zoo/PetAccessors.h"
#include "zoo/PetCamera.h"

using namespace Tovu;

namespace TovuTest
{

std::pair<int, int> PixelSeen(const Vec3f& point)
{
    const Engine* engine = Engine::Instance();
    PetCamera* camera = GetPetCamera(0);
    if (!camera) {
        return {-1, -1};
    }
    return PixelOf(point, camera->GetOrientation()->GetVertex(), camera->GetLookAt(), engine->GetViewportWidth(),
                   engine->GetViewportHeight());
}

void PressOver(const Vec3f& point, const bool down)
{
    const auto pixel = PixelSeen(point);
    MoveMouseToPixel(pixel.first, pixel.second);
    PressLeftButton(down);
}

std::vector<unsigned char> DrawnWithout(const int id)
{
    Engine* engine = Engine::Instance();
    const int room = engine->GetGameObjectPlace(id).second;
    engine->SetGameObjectRoom(id, PARKING_ROOM);
    std::vector<unsigned char> shot = DrawnAgain();
    engine->SetGameObjectRoom(id, room);
    return shot;
}

} // namespace TovuTest
