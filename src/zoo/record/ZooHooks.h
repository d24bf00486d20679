#pragma once

// What the zoo asks of the game above it: its play camera, whether the demo plays, and its answer
// to a picture. The game installs its hooks at start-up; with none installed the zoo gets no
// camera, no demo and no upload.

namespace Tovu
{

class PetCamera;
class PetPlayerInfo;

class ZooHooks
{
public:
    virtual ~ZooHooks() = default;

    // See GetPetCamera, IsDemoMode (PetAccessors.h) and OnPictureTaken (Screenshot.h).
    virtual PetCamera* GetPetCamera(int player) = 0;
    virtual bool IsDemoMode() = 0;
    virtual void OnPictureTaken(PetPlayerInfo* record, int n) = 0;
};

// The hooks the zoo calls from now on; null for none. The caller keeps them alive.
void InstallZooHooks(ZooHooks* hooks);

} // namespace Tovu
