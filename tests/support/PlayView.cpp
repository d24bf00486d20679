/*
 * Links what is drawn with where to click. World points are projected through the play camera, and
 * an object's pixels are found by drawing the frame a second time with the object parked and
 * comparing the two pictures. The resulting flags can be counted or reduced to one pixel to press.
 * Pictures hold three bytes a pixel, row after row at the viewport's width, and the flags keep
 * that order.
 */
#include "support/PlayView.h"

#include "core/maths/Orientation.h"
#include "runtime/Engine.h"
#include "support/GameRunInput.h"
#include "support/ParkedPets.h"
#include "support/ScreenProjection.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/items/PetTakeable.h"
#include "zoo/view/TutorialBox.h"

#include <algorithm>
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
    // The room is noted first because it has to be restored after the drawing; otherwise the
    // object would stay parked for the rest of the run.
    const int room = engine->GetGameObjectPlace(id).second;
    engine->SetGameObjectRoom(id, PARKING_ROOM);
    std::vector<unsigned char> shot = DrawnAgain();
    engine->SetGameObjectRoom(id, room);
    return shot;
}

std::vector<bool> Covered(const std::vector<unsigned char>& with, const int id, std::vector<unsigned char>* behind)
{
    // The picture passed in must show this same frame with the object still in its room, or other
    // changes would count as its pixels.
    const std::vector<unsigned char> without = DrawnWithout(id);
    if (behind) {
        *behind = without;
    }
    return Changed(with, without);
}

std::vector<bool> Changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    std::vector<bool> changed(a.size() / 3);
    for (std::size_t i = 0; i < changed.size() && 3 * i + 2 < b.size(); ++i) {
        // The differences of the three channels are added up, and a sum of exactly 30 still counts
        // as unchanged: 10 + 10 + 10 is not flagged, 11 + 10 + 10 is. Pixels beyond the end of a
        // shorter second picture stay unflagged.
        const int d = std::abs(a[3 * i] - b[3 * i]) + std::abs(a[3 * i + 1] - b[3 * i + 1]) + std::abs(a[3 * i + 2] - b[3 * i + 2]);
        changed[i] = d > 30;
    }
    return changed;
}

int CountFlagged(const std::vector<bool>& flagged)
{
    return static_cast<int>(std::count(flagged.begin(), flagged.end(), true));
}

std::pair<int, int> MiddleOf(const std::vector<bool>& flagged, int* count)
{
    const int width = Engine::Instance()->GetViewportWidth();
    // A flat index splits into column and row by the width: at width 8, index 19 is column 3 of
    // row 2.
    const auto column = [width](const size_t i) { return static_cast<float>(i % static_cast<size_t>(width)); };
    const auto row = [width](const size_t i) { return static_cast<float>(i / static_cast<size_t>(width)); };
    double sx = 0.0;
    double sy = 0.0;
    int n = 0;
    for (size_t i = 0; i < flagged.size(); ++i) {
        if (flagged[i]) {
            sx += column(i);
            sy += row(i);
            ++n;
        }
    }
    *count = n;
    // With nothing flagged there is no mean to divide out.
    if (n == 0 || width <= 0) {
        return {-1, -1};
    }
    const float mx = static_cast<float>(sx / n);
    const float my = static_cast<float>(sy / n);
    // The mean itself may lie off the object, as in the hole of a ring, so the nearest flagged
    // pixel is taken. With columns 2, 3 and 7 of one row flagged, the mean is 4 and column 3 wins.
    // On a tie the earlier pixel is kept.
    size_t best = 0;
    float bestDistance = 1e30f;
    for (size_t i = 0; i < flagged.size(); ++i) {
        const float d = (column(i) - mx) * (column(i) - mx) + (row(i) - my) * (row(i) - my);
        if (flagged[i] && d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return {static_cast<int>(column(best)), static_cast<int>(row(best))};
}

void QuietHints()
{
    if (PetPlayerInfo* record = GetPetPlayerInfo(0)) {
        for (int i = 0; i < 100; ++i) {
            record->SetTutorialFlag(i);
        }
    }
    // Setting the flags does not close a box that is already open, so it is emptied as well, even
    // when there is no player record.
    TutorialBox::Instance()->Clear();
}

void PressAtPixel(const std::pair<int, int>& pixel)
{
    TutorialBox::Instance()->Clear();
    MoveMouseToPixel(pixel.first, pixel.second);
    PressLeftButton(true);
}

void PutAt(GameObject& object, const Vec3f& at)
{
    const Orientation* now = object.GetOrientation();
    Orientation o = now ? *now : Orientation();
    o.SetX(at.x);
    o.SetZ(at.z);
    object.SetOrientation(o);
    // An avatar keeps walking towards its destination, so without this it would leave the new
    // place for the old goal.
    if (auto* avatar = dynamic_cast<PetPlayer*>(&object)) {
        avatar->SetDestination(at);
    }
    if (auto* item = dynamic_cast<PetTakeable*>(&object)) {
        item->MarkCollisionDirty();
    }
}

} // namespace TovuTest
