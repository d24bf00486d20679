#include "support/PlayView.h"

#include "runtime/Engine.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/ScreenProjection.h"
#include "zoo/PetAccessors.h"
#include "zoo/PetCamera.h"

#include <cstdlib>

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

std::vector<bool> Covered(const std::vector<unsigned char>& with, const int id, std::vector<unsigned char>* behind)
{
    const std::vector<unsigned char> without = DrawnWithout(id);
    if (behind) {
        *behind = without;
    }
    std::vector<bool> covered(with.size() / 3);
    for (std::size_t i = 0; i < covered.size() && 3 * i + 2 < without.size(); ++i) {
        const int d = std::abs(with[3 * i] - without[3 * i]) + std::abs(with[3 * i + 1] - without[3 * i + 1]) +
                      std::abs(with[3 * i + 2] - without[3 * i + 2]);
        covered[i] = d > 30;
    }
    return covered;
}

} // namespace TovuTest
