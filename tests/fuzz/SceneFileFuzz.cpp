// Scene-file reader fuzz target: the input is read as a character list, whose characters are
// copied, animated and drawn; then as a ".move", an ".attr", a ".bill" and a ".char" file, and
// what loads is updated and drawn for a few frames. Child files resolve against a small fixed set
// and the built data folder (the one beside the folder of this program), so the shipped seeds
// load whole.
// Seeds: *.move *.attr *.bill *.char charlist.txt
#include "FuzzLinkedData.h"

#include "core/maths/BoundingBox.h"
#include "core/files/File.h"
#include "core/maths/Frustum.h"
#include "core/maths/LineSeg.h"
#include "core/maths/Matrix.h"
#include "render/models/CharacterManager.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"
#include "scene/solids/LoadSolidComponent.h"
#include "scene/solids/SingleCompositeFactory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// The list every input's scene files see: the ids of shipped ".char" files, one of each type, on
// one small shipped mesh, so that it loads quickly.
const char* const REFERENCE_LIST = "reference-list.txt";

using TovuFuzz::WriteFuzzFile;

// A 2 x 2 grey 24-bit BMP.
std::string SmallBmp()
{
    std::string bmp = "BM";
    const auto le = [&bmp](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    le(54 + 16, 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(2, 4);
    le(2, 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(16, 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    for (int row = 0; row < 2; ++row) {
        bmp.append(6, static_cast<char>(0x80));
        bmp.append(2, '\0');
    }
    return bmp;
}

void Exercise(const Tovu::RCPtr<Tovu::SolidComponent>& component)
{
    if (!component) {
        return;
    }
    Tovu::Matrix identity;
    identity.SetIdentity();
    component->CalcBoundingSphere(identity);
    component->CalcCollisionVolume(identity);
    Tovu::Engine* engine = Tovu::Engine::Instance();
    for (int frame = 0; frame < 4; ++frame) {
        engine->SetTime(engine->GetTime() + 1.0 / 30.0);
        component->Update();
        component->Draw();
        component->DrawIfVisible(*Tovu::Frustum::Instance());
        component->DrawBoundingSpheres();
    }
    component->IntersectsCapsule(Tovu::LineSeg(Tovu::Vec3f(-2, 0.5f, 0), Tovu::Vec3f(4, 0, 0)), 0.5f);
    component->IntersectsBox(Tovu::BoundingBox(-1, 1, -1, 1, -1, 1));
    component->Clone()->Update();
}

// Every animation of a copy of each character of the list, a few frames each, drawn.
void ExerciseCharacters()
{
    Tovu::Engine* engine = Tovu::Engine::Instance();
    for (const auto& entry : Tovu::CharacterManager::Instance()->GetCharacters()) {
        const Tovu::RCPtr<Tovu::Character> character = Tovu::CharacterManager::Instance()->GetCharacter(entry.first);
        for (void (Tovu::Character::*set)() :
             {&Tovu::Character::SetAnimStand, &Tovu::Character::SetAnimWalk, &Tovu::Character::SetAnimRun,
              &Tovu::Character::SetAnimJump, &Tovu::Character::SetAnimPain, &Tovu::Character::SetAnimDeath,
              &Tovu::Character::SetAnimTurn}) {
            (character.GetPtr()->*set)();
            character->IsAnimRepeating();
            character->IsAnimFreezing();
            character->GetAnimationName(character->GetCurrentAnimation());
            for (int frame = 0; frame < 3; ++frame) {
                engine->SetTime(engine->GetTime() + 0.07);
                character->Update();
                character->Draw();
            }
        }
        character->SetAnimation(-1);
        character->Draw();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    const std::string& folder = TovuFuzz::LinkedDataFolder((*argv)[0]);
    Tovu::RegisterDefaultSettings();
    Tovu::RegisterSceneComponentTypes();
    WriteFuzzFile("child.leaf", "// File version\n12\n1\ntex.bmp\n0\n2\n1\n0\n0\n0\n0\n0\n0\n0\n1\n0\n1\n1\n0\n1\n1\n1\n1\n1\n");
    WriteFuzzFile("child.comp", "// File version\n1\n1\nchild.leaf\n0\n0\n0\n0\n0\n0\n");
    WriteFuzzFile("tex.bmp", SmallBmp());
    WriteFuzzFile(REFERENCE_LIST, "// File version\n3\n1\nrabbit-head.md2\n0\n2\n"
                              "player\nmd2\nrabbit-head.md2\n1\nwq-pet1.bmp\n0\n"
                              "rabbit-head\nmd2blinkeyes\nrabbit-head.md2\n2\nwq-pet1.bmp\n0\nwq-pet1a.bmp\n0\n");
    if (!Tovu::CharacterManager::Instance()->Load(REFERENCE_LIST)) {
        std::fprintf(stderr, "The reference list does not load from %s: build the data first.\n", folder.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteFuzzFile("fuzz-list.txt", bytes);
    Tovu::CharacterManager::Instance()->Load("fuzz-list.txt");
    ExerciseCharacters();
    if (!Tovu::CharacterManager::Instance()->Load(REFERENCE_LIST)) {
        std::abort();
    }
    for (const char* name : {"fuzz.move", "fuzz.attr", "fuzz.bill", "fuzz.char"}) {
        WriteFuzzFile(name, bytes);
        Exercise(Tovu::LoadSolidComponent(name));
    }
    return 0;
}
