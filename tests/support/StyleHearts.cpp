/*
 * Lowers each heart of the current screen style to y 40 and keeps its x; a style that is no
 * PetStyle is left alone.
 */
#include "support/StyleHearts.h"

#include "game/play/PetStyle.h"

namespace TovuTest
{

void PutStyleHeartsBelowTheScreen()
{
    if (auto* style = dynamic_cast<Tovu::PetStyle*>(Tovu::GetScreenStyle())) {
        for (Tovu::Sprite& heart : style->GetHearts()) {
            heart.SetPos(heart.GetX(), 40.0f);
        }
    }
}

} // namespace TovuTest
