#include "game/play/HudCounters.h"

#include "core/files/Localise.h"
#include "core/base/ReportError.h"
#include "core/base/StringUtils.h"
#include "render/text/Font.h"
#include "render/text/FontManager.h"
#include "render/textures/TexturedQuad.h"
#include "runtime/Engine.h"
#include "zoo/items/PetCounters.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/record/ZooSession.h"
#include "zoo/view/Hints.h"

#include <string>

namespace Tovu
{

namespace
{

constexpr float kHeartMoveTime = 0.1f;
// Of the heart's two columns and 1.4 rows, the middle a count may take: a longer count is drawn
// smaller, so that all of it stays on the heart.
constexpr float kHeartWidth = 2.0f;
constexpr float kHeartHeight = 1.4f;
constexpr float kCountColumns = 1.5f;

// The numbers' font at the counters' size for as long as it lives; the font's own size after.
class CounterFont
{
public:
    explicit CounterFont(const float size) : m_font(FontManager::Instance()->GetFont("cheri-1.0"))
    {
        if (m_font) {
            m_savedSize = m_font->GetSize();
            m_font->SetSize(size);
        }
    }
    ~CounterFont()
    {
        if (m_font) {
            m_font->SetSize(m_savedSize);
        }
    }
    CounterFont(const CounterFont&) = delete;
    CounterFont& operator=(const CounterFont&) = delete;

    // Text at cell (x, y) when there is a font.
    void Print(const float x, const float y, const std::string& text) const
    {
        if (m_font) {
            m_font->Print(x, y, text.c_str());
        }
    }
    void SetSize(const float size) const
    {
        if (m_font) {
            m_font->SetSize(size);
        }
    }
    // The text's width in screen columns at the font's size now.
    float Columns(const std::string& text) const { return m_font ? m_font->GetTextWidth(text) * 4.0f : 0.0f; }

private:
    Font* m_font;
    float m_savedSize = 1.0f;
};

// At most one pending heart into the total, with its sound and the first time its hint.
void MovePendingHeart(PetPlayerInfo* record)
{
    float& timer = GetZooSession().heartMoveSeconds;
    timer += Engine::Instance()->GetDeltaTime();
    if (timer <= kHeartMoveTime) {
        return;
    }
    timer = 0.0f;
    const int n = record->TakePendingHearts(1);
    if (n == 0) {
        return;
    }
    record->AddHearts(n);
    static const std::string sound = Engine::Instance()->GetConfigValue("golf_wav_14");
    Engine::Instance()->PlayWav(sound, 1.0f);
    ShowHint(Hint::FIRST_HEARTS);
}

} // namespace

void DrawHudCounters(const int player)
{
    static TexturedQuad petIcon;
    static const bool petIconLoaded = petIcon.SetTexture("pet-count.bmp", "pet-count-a.bmp");
    (void)petIconLoaded;
    PetPlayerInfo* record = GetPetPlayerInfo(player);
    if (!record) {
        return;
    }
    MovePendingHeart(record);
    static const float heartX = Engine::Instance()->GetConfigFloat("vnx-heart-x");
    static const float fontSize = Engine::Instance()->GetConfigFloat("vnx-heart-font-size");
    DrawHeartCounter(record->GetHearts(), 0.3f, heartX);
    const CounterFont font(fontSize);
    petIcon.Draw(1.7f, heartX, 3.7f, heartX + 2.0f);
    const int pets = GetNumHerbivorePets();
    // Text printed at row y in size s fills the rows y + 1 - s to y + 1: the count 1.9 to 2.9, its
    // half-size label 3.0 to 3.5, apart and both on the critter face (rows 1.7 to 3.7).
    font.Print(heartX + 0.2f, 1.9f, ToString(pets));
    font.SetSize(fontSize * 0.5f);
    font.Print(heartX + 0.2f, 2.5f, Localise(pets == 1 ? "Pet" : "Pets"));
}

void DrawHeartCounter(const int count, const float top, const float left)
{
    static TexturedQuad heart;
    static const bool heartLoaded = [] {
        const bool loaded = heart.SetTexture("heart4.bmp", "heart4_a.bmp");
        if (!loaded) {
            ReportError("Failed to load heart?!");
        }
        return loaded;
    }();
    (void)heartLoaded;
    heart.Draw(top, left, top + kHeartHeight, left + kHeartWidth);
    static const float fontSize = Engine::Instance()->GetConfigFloat("vnx-heart-font-size");
    const CounterFont font(fontSize);
    const std::string text = ToString(count);
    const float columns = font.Columns(text);
    const float size = columns > kCountColumns ? fontSize * kCountColumns / columns : fontSize;
    font.SetSize(size);
    // Text at row y and size s fills the rows y + 1 - s to y + 1: centred on the heart's middle
    // as the full-size count is, whatever its size.
    const float middle = top + 0.2f + 1.0f - 0.5f * fontSize;
    font.Print(left + 0.5f * (kHeartWidth - font.Columns(text)), middle - 1.0f + 0.5f * size, text);
}

} // namespace Tovu
