/*
 * Sets up and animates a menu background from sprites. SetUp gives the backdrop and hearts their
 * textures and random motion; from then on each draw call updates a sprite just before drawing it,
 * so the speed of the scene rests on drawing alone.
 */
#include "game/play/PetStyle.h"

#include "core/base/Random.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Texture.h"
#include "runtime/Engine.h"

namespace Tovu
{

namespace
{

constexpr int HEARTS = 20;
// Above this row a heart has left the top of the screen.
constexpr float TOP_EXIT = -2.0f;

// A uniform value from 0 to x.
float R(const float x) { return static_cast<float>(Rand()) * x * 3.0518509e-05f; }

// Below the bottom of the screen, somewhere across it (the row is drawn first).
void PlaceBelow(Sprite* heart)
{
    // Drawn in a statement of its own because C++ leaves the order of evaluating call arguments
    // open, and two R calls inside SetPos could swap their random values. Rows run from 16 to 24,
    // which staggers the hearts' arrival.
    const float y = 16.0f + R(8.0f);
    heart->SetPos(R(24.0f), y);
}

Texture* UploadedTexture(const std::string& name, const std::string& alphaName)
{
    Texture* texture = SingleTextureServer::Instance()->GetTexture(name, alphaName);
    if (texture) {
        texture->Upload(false);
    }
    return texture;
}

} // namespace

void PetStyle::SetUp()
{
    m_backdrop.SetTexture(UploadedTexture(Engine::Instance()->GetConfigValue("vnx-style-bg"), ""));
    m_backdrop.SetSize(32.0f, 32.0f);
    m_backdrop.SetPos(13.0f, 8.5f);
    m_backdrop.SetRotationSpeed(10.0f);

    Texture* heartTexture = UploadedTexture("wh64.bmp", "heart4_a.bmp");
    // A repeated SetUp replaces the hearts instead of adding 20 more.
    m_hearts.clear();
    for (int i = 0; i < HEARTS; ++i) {
        Sprite heart;
        heart.SetTexture(heartTexture);
        const float side = 1.0f + R(3.0f);
        heart.SetSize(side, side);
        PlaceBelow(&heart);
        heart.SetRotation(R(180.0f) - 90.0f);
        heart.SetRotationSpeed(R(180.0f) - 90.0f);
        // Negative is upward, as rows grow downward: from -1 to -3.
        heart.SetVelocity(0.0f, -1.0f - R(2.0f));
        m_hearts.push_back(heart);
    }
}

void PetStyle::DrawBackground()
{
    DrawBackdrop();
    DrawHearts();
}

void PetStyle::DrawBackdrop()
{
    m_backdrop.Update();
    m_backdrop.Draw();
}

void PetStyle::DrawHearts()
{
    Engine* engine = Engine::Instance();
    engine->PushColour(1.0f, 1.0f, 1.0f, 0.5f);
    for (Sprite& heart : m_hearts) {
        heart.Update();
        heart.Draw();
        if (heart.GetY() < TOP_EXIT) {
            // Only the place is drawn anew; size, turn and speed stay as SetUp chose them.
            PlaceBelow(&heart);
        }
    }
    engine->PopColour();
}

} // namespace Tovu
