#pragma once

#include "render/textures/TexturedQuad.h"
#include "zoo/items/PetTakeableComp.h"

#include <string>

namespace Tovu
{

// "camera": a camera lying in the zoo. Bumped into, it becomes the avatar's artefact in use;
// carried, its "use" looks through it (player 0's play camera in first person) and offers
// "take picture" and "done". A picture taken by the button shows the shutter, a black screen
// for half a second over the picture's next frame. "z" switches to first person, and there
// takes a picture without the shutter; "x" leaves first person. Level-file body: the
// orientation, "// Solid name" and the solid, "// Collision volume" and its solid.
class ArtefactCamera : public PetTakeableComp
{
public:
    // The "use" button: first person, then "take picture" and "done".
    class UseCommand : public PetCommand
    {
    public:
        explicit UseCommand(const ArtefactCamera* camera);
        // False.
        bool Do() override;

    private:
        int m_cameraId;
    };
    // The "take picture" button.
    class TakePictureCommand : public PetCommand
    {
    public:
        explicit TakePictureCommand(const ArtefactCamera* camera);
        // False.
        bool Do() override;

    private:
        int m_cameraId;
    };
    // The "done" button: third person, and the carried menu again.
    class DoneCommand : public PetCommand
    {
    public:
        explicit DoneCommand(const ArtefactCamera* camera);
        // False.
        bool Do() override;

    private:
        int m_cameraId;
    };

    // "cam.comp", the kind activated, sold for "sell-camera".
    ArtefactCamera();
    ~ArtefactCamera() override;

    // The takeable's body, then the collision volume's name ("Expected collision volume solid
    // name for camera") and solid ("Bad collision volume name for camera").
    bool Load(File& file) override;
    bool Save(File& file) const override;
    // Not while player 0 looks through it.
    void Draw() override;
    const char* GetTypeName() const override { return "camera"; }
    // The avatar's artefact in use, and the hint to pick it up; then the takeable's.
    void OnPlayerCollision(CharacterGameObject* other) override;
    // A camera bought is not found: the finding hint counts as shown.
    void OnBought() override;
    // False while the carrier is in the air; else the carrier drops it.
    bool ActOnCarried() override;
    // "pick up camera", whether activated or not.
    void ShowMenu() override;
    // "drop" and "use".
    void ShowHeldMenu() override;
    void OnKey(int keyCode, bool down) override;
    // The shutter, from the frame its picture is taken in until half a second later, and the
    // picture's number for three seconds from that frame, by button or key.
    void Draw2d() override;

    // Player 0's picture with the shutter.
    void TakePicture();
    // -1 while no shutter shows.
    float GetShutterTime() const { return m_shutterTime; }
    // The words that the picture just taken shows, "" while none shows.
    std::string GetPictureCaption() const;

    // Adds "camera" to the game-object factory.
    static void Register();

private:
    // The picture asked for is taken: its number shows and the shutter sounds.
    void OnPictureTaken();
    void DrawShutter(float frameTime);

    float m_shutterTime = -1.0f;
    // A picture was asked for and is not taken yet.
    bool m_pictureDue = false;
    // Seconds its number has shown; -1 while none shows.
    float m_captionTime = -1.0f;
    // The player's count of pictures once it was taken: its number as the player counts.
    int m_pictureNumber = 0;
    // Textured at the first shutter ("black8.bmp").
    TexturedQuad m_shutter;
    bool m_shutterTextureTried = false;
};

// Player 0's play camera into first person (on), avatar 0 standing still, or out of it.
void SetPetCameraFirstPerson(bool on);

} // namespace Tovu
