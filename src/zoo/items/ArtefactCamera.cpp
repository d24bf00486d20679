/*
 * Implements a camera that the player can carry, look through and take pictures with. The held
 * menu's use button opens the first-person view, whose own buttons take a picture or go back; the
 * z and x keys do the same. Taking a picture only requests a screenshot and marks it as due.
 * Draw2d waits until that request is no longer pending, then calls OnPictureTaken and draws the
 * shutter and the caption. A shutter or caption time below zero means that there is nothing to
 * show.
 */
#include "zoo/items/ArtefactCamera.h"

#include "core/files/File.h"
#include "core/files/Localise.h"
#include "core/base/StringUtils.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "world/objects/SingleGameObjectFactory.h"
#include "zoo/record/ActivatedTypes.h"
#include "zoo/view/HudMenu.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/record/PetPlayerInfo.h"
#include "zoo/view/PetCamera.h"
#include "zoo/items/PetPlayer.h"
#include "zoo/record/Screenshot.h"
#include "zoo/view/Hints.h"

#include <cctype>
#include <iostream>

namespace Tovu
{

namespace
{

constexpr float SHUTTER_TIME = 0.5f;
constexpr float CAPTION_TIME = 3.0f;
// Where the picture's number shows: high in the view, clear of the hint box and the buttons.
constexpr float CAPTION_ROW = 2.5f;

ArtefactCamera* FindCamera(const int id) { return Engine::Instance()->GetGameObjectAs<ArtefactCamera>(id).GetPtr(); }

// Without a camera for player 0 the view does not count as first person.
bool IsFirstPerson()
{
    const PetCamera* camera = GetPetCamera(0);
    return camera && camera->IsFirstPerson();
}

} // namespace

// Keeps the id and not the pointer, as a command waiting in the menu may outlast its camera; Do
// looks the camera up again and tests for null.
ArtefactCamera::UseCommand::UseCommand(const ArtefactCamera* camera) : m_cameraId(camera->GetId()) {}

bool ArtefactCamera::UseCommand::Do()
{
    PetCommand::Do();
    ShowHint(Hint::DRAG_CAMERA);
    SetPetCameraFirstPerson(true);
    HudMenu* menu = HudMenu::Instance();
    menu->Clear();
    if (const ArtefactCamera* camera = FindCamera(m_cameraId)) {
        menu->SetButton(0, Localise("take picture"), new TakePictureCommand(camera));
        menu->SetButton(1, Localise("done"), new DoneCommand(camera));
    }
    return false;
}

ArtefactCamera::TakePictureCommand::TakePictureCommand(const ArtefactCamera* camera) : m_cameraId(camera->GetId()) {}

bool ArtefactCamera::TakePictureCommand::Do()
{
    PetCommand::Do();
    if (ArtefactCamera* camera = FindCamera(m_cameraId)) {
        camera->TakePicture();
    }
    return false;
}

ArtefactCamera::DoneCommand::DoneCommand(const ArtefactCamera* camera) : m_cameraId(camera->GetId()) {}

bool ArtefactCamera::DoneCommand::Do()
{
    PetCommand::Do();
    // Done before the lookup, so the player gets out of the first-person view even if the camera
    // itself has gone.
    SetPetCameraFirstPerson(false);
    if (ArtefactCamera* camera = FindCamera(m_cameraId)) {
        camera->ShowHeldMenu();
    }
    return false;
}

ArtefactCamera::ArtefactCamera()
{
    SetSolid(LoadSolidComponent("cam.comp"));
    SetTypeActivated("camera");
    m_displayName = Localise("camera");
    m_sellValue = ToInt(Engine::Instance()->GetConfigValue("sell-camera"));
}

ArtefactCamera::~ArtefactCamera() = default;

bool ArtefactCamera::Load(File& file)
{
    // The collision volume follows the base data, in the same order as Save writes them; a failed
    // first step stops the second from reading at the wrong place.
    return PetTakeableComp::Load(file) && LoadCollisionVolume(file);
}

bool ArtefactCamera::Save(File& file) const
{
    return PetTakeableComp::Save(file) && SaveCollisionVolume(file);
}

void ArtefactCamera::Draw()
{
    // The test is on player 0's view and not on this object, so while it is first person no
    // ArtefactCamera draws its solid.
    if (!IsFirstPerson()) {
        DrawSolid();
    }
}

void ArtefactCamera::OnPlayerCollision(CharacterGameObject* other)
{
    if (PetPlayer* avatar = KindCast<PetPlayer>(other)) {
        // A touch is enough for the avatar to pass its keys here, unless a modal artefact is in
        // use and keeps them.
        avatar->SetUsedArtefact(this);
        ShowHint(Hint::FOUND_CAMERA);
    }
    PetTakeable::OnPlayerCollision(other);
}

void ArtefactCamera::OnBought()
{
    if (PetPlayerInfo* player = GetPetPlayerInfo(0)) {
        // Marks the hint for finding a camera as seen, since this one was bought.
        player->SetTutorialFlag(HintFlag(Hint::FOUND_CAMERA));
    }
}

bool ArtefactCamera::ActOnCarried() { return DropUnlessCarrierInTheAir(); }

void ArtefactCamera::ShowMenu()
{
    HudMenu* menu = HudMenu::Instance();
    menu->Clear();
    menu->SetButton(0, GetPickUpText(), new ActionCommand);
}

void ArtefactCamera::ShowHeldMenu()
{
    // The ordinary held menu goes in first, so that nothing it does can remove button 1 added
    // after it.
    PetTakeable::ShowHeldMenu();
    HudMenu::Instance()->SetButton(1, Localise("use"), new UseCommand(this));
}

void ArtefactCamera::OnKey(const int keyCode, const bool down)
{
    if (!down) {
        return;
    }
    const bool firstPerson = IsFirstPerson();
    // The cast keeps the argument in the range tolower accepts, as other negative values are
    // undefined; capital and small letters then act alike.
    const int key = std::tolower(static_cast<unsigned char>(keyCode));
    if (key == 'z') {
        // The first z only raises the camera to the eye, and the next one takes the picture.
        if (firstPerson) {
            RequestScreenshot();
            m_pictureDue = true;
        } else {
            SetPetCameraFirstPerson(true);
        }
    } else if (key == 'x' && firstPerson) {
        SetPetCameraFirstPerson(false);
    }
}

void ArtefactCamera::OnPictureTaken()
{
    // Cleared first, so that each request is followed up only once.
    m_pictureDue = false;
    const PetPlayerInfo* player = GetPetPlayerInfo(0);
    const PictureInfo* pictures = player ? player->GetPictureInfo() : nullptr;
    // The number of pictures held serves as this picture's number, and is 0 when there is no
    // player record or picture info.
    m_pictureNumber = pictures ? pictures->GetNumPictures() : 0;
    // Zero starts the caption; Draw2d counts it up and sets it below zero again once it passes 3.
    m_captionTime = 0.0f;
    // The shipped sounds have no shutter of their own: the click of the buttons stands in.
    static const std::string sound = Engine::Instance()->GetConfigValue("gui_element_click_wav");
    Engine::Instance()->PlayWav(sound, 1.0f);
}

std::string ArtefactCamera::GetPictureCaption() const
{
    if (m_captionTime < 0.0f) {
        return std::string();
    }
    return FillFormat(Localise("$$$131"), ToString(m_pictureNumber));
}

void ArtefactCamera::Draw2d()
{
    // What shows waits for its picture, so that the picture does not show it.
    if (IsScreenshotPending()) {
        return;
    }
    // Reached only with no screenshot pending, so a due picture has been dealt with by now and its
    // follow-up can run.
    if (m_pictureDue) {
        OnPictureTaken();
    }
    const float frameTime = Engine::Instance()->GetDeltaTime();
    DrawShutter(frameTime);
    // The caption is drawn before its time is added, so even a very long frame shows it at least
    // once.
    if (m_captionTime >= 0.0f) {
        Engine::Instance()->GetTextWriter()->PrintCentre(CAPTION_ROW, GetPictureCaption().c_str());
        m_captionTime += frameTime;
        if (m_captionTime > CAPTION_TIME) {
            m_captionTime = -1.0f;
        }
    }
}

void ArtefactCamera::DrawShutter(const float frameTime)
{
    if (m_shutterTime < 0.0f) {
        return;
    }
    m_shutterTime += frameTime;
    // The texture is loaded when the shutter first shows, and tried only once, so a missing file
    // is not looked for and reported on every frame.
    if (!m_shutterTextureTried) {
        m_shutterTextureTried = true;
        if (!m_shutter.SetTexture("black8.bmp", "")) {
            std::cout << "Failed to load shutter" << std::endl;
        }
    }
    // Without its texture the quad draws nothing.
    m_shutter.Draw(0.0f, 0.0f, 20.0f, 30.0f);
    if (m_shutterTime > SHUTTER_TIME) {
        m_shutterTime = -1.0f;
    }
}

void ArtefactCamera::TakePicture()
{
    RequestScreenshot();
    m_pictureDue = true;
    // Starts the shutter, but Draw2d holds it back until the screenshot is done, so its time only
    // begins to run then.
    m_shutterTime = 0.0f;
}

void ArtefactCamera::Register()
{
    // The factory makes these objects under the name "camera", the same name the constructor gives
    // as its type, so the two must change together.
    SingleGameObjectFactory::Instance()->Add("camera", [] { return static_cast<GameObject*>(new ArtefactCamera); });
}

void SetPetCameraFirstPerson(const bool on)
{
    // If player 0 has no camera the view stays as it is, yet the avatar below is still stopped
    // when the view is being turned on.
    if (PetCamera* camera = GetPetCamera(0)) {
        camera->SetFirstPerson(on);
    }
    // Looking through the camera, the avatar stays where the view was taken from.
    if (PetPlayer* avatar = on ? GetPlayerObject(0) : nullptr) {
        avatar->StandStill();
    }
}

} // namespace Tovu
