// The organ: its keys and their notes through the MIDI stream, the sound font loaded once, the
// on-screen keyboard's rules for black keys and for a press between two keys, the keyboard's
// slide, every way that playing ends, the drop, and its level-file body.
#include "support/HudTesting.h"
#include "support/ZooFixture.h"

#include "support/BodyFiles.h"
#include "support/FakeAudioLayer.h"
#include "support/MixerLevel.h"
#include "support/RoomFiles.h"
#include "support/ScreenCells.h"
#include "support/TestBitmap.h"

#include "core/files/File.h"
#include "game/play/EsPetMain.h"
#include "gui/elements/GuiLayout.h"
#include "platform/AudioMixer.h"
#include "runtime/BassSoundPlayer.h"
#include "runtime/Engine.h"
#include "world/levels/Level.h"
#include "zoo/items/ArtefactOrgan.h"
#include "zoo/view/HudMenu.h"
#include "zoo/items/OrganNotes.h"
#include "zoo/record/PetAccessors.h"
#include "zoo/items/PetPlayer.h"

#include <gmock/gmock.h>

using namespace Tovu;
using namespace TovuTest;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

// Checks the organ from plain key arithmetic up to sound rendered by the mixer. The fixture tests
// load a zoo with one organ and put a recording audio layer behind the real sound player, so a
// press is judged by the note messages that come out. Typed keys enter through OnKey, on-screen
// ones through KeyPress or the mouse, and both end in a MIDI key of 60 plus the semitone. Sounding
// notes and the playing organ are reached through free and static functions, so teardown has to
// switch them off. The keyboard's slide needs time stepped and frames drawn, hence the loops
// before its place is checked.
constexpr double FRAME = 1.0 / 30.0;

TEST(OrganKeys, SemitonesOfWhiteAndBlackKeysAtTwoSplits)
{
    struct Case
    {
        int split;
        int key;
        int semitone;
    };
    // The split is the number of white keys, and the black keys are numbered on from it. White key
    // 9 is the third white key of the second octave, 12 + 4 = 16. With split 10, key 23 is black
    // key 13; five black keys make an octave, so it is the fourth of the third octave, 24 + 8 =
    // 32.
    const Case cases[] = {
        {14, 0, 0},  {14, 1, 2},  {14, 6, 11}, {14, 7, 12}, {14, 13, 23}, {14, 14, 1},
        {14, 15, 3}, {14, 18, 10}, {14, 19, 13}, {14, 23, 22},
        {10, 9, 16}, {10, 10, 1}, {10, 14, 10}, {10, 15, 13}, {10, 23, 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SemitoneOfKey(c.key, c.split), c.semitone) << "key " << c.key << " split " << c.split;
    }
}

TEST(OrganKeys, TheComputerKeysMapToTheirIndexInEitherCase)
{
    EXPECT_EQ(KeyIndexOfChar('z'), 0);
    EXPECT_EQ(KeyIndexOfChar('Z'), 0);
    // U is the last white key and S the first black one, so these two lines pin the split at 14
    // for the typed keys.
    EXPECT_EQ(KeyIndexOfChar('U'), 13);
    EXPECT_EQ(KeyIndexOfChar('S'), 14);
    EXPECT_EQ(KeyIndexOfChar('7'), 23);
    // A letter that lies between playing keys, and the null character, give -1 rather than a
    // neighbouring key.
    EXPECT_EQ(KeyIndexOfChar('A'), -1);
    EXPECT_EQ(KeyIndexOfChar(0), -1);
}

// A keyboard of 24 keys in file order: the white keys 1 cell apart and 1.5 wide, so that each
// overlaps the next by half a cell, in the row from top 0; the black keys 1 cell wide, side by
// side from top 8.
std::string KeysLayout(const std::string& firstType = "organ-key")
{
    // The header's last number is the element count and has to agree with the 24 turns of the
    // loop.
    std::string out = "// File version\n1\n24\n";
    for (int i = 0; i < 24; ++i) {
        const bool white = i < 14;
        // Both rows start at left 0. Key 1 spans 1 to 2.5 and key 0 spans 0 to 1.5, so a point at
        // 1.2 lies on both; the test of a press between two keys relies on that strip.
        const float left = white ? static_cast<float>(i) : static_cast<float>(i - 14);
        out += std::string(i == 0 ? firstType : "organ-key") + "\nkey-" + std::to_string(i) + "\n1\nwh8.bmp\n0\n" +
               (white ? "1.5\n5\n" : "1\n3\n") + std::to_string(left) + "\n" + (white ? "0" : "8") +
               "\nK\nface\n0.5\n";
    }
    return out;
}

// A takeable that counts the organ's notes it hears.
class NoteListener : public PetTakeable
{
public:
    // Keeps the sender as well as the count, so a test can tell that the note came from the organ
    // under test.
    void OnOrganNote(ArtefactOrgan& organ) override
    {
        ++heard;
        from = &organ;
    }
    int heard = 0;
    const ArtefactOrgan* from = nullptr;
};

// Gives each test a loaded zoo in which the avatar is already using organ 140, but the keyboard
// has not yet been called in by the play command.
class OrganTest : public ZooTest
{
protected:
    void SetUp() override
    {
        ZooTest::SetUp();
        Write("wh8.bmp", MakeBmp(8, 8, Rgb{255, 255, 255}));
        // The layout files must be in place before LoadZoo, because loading an organ reads its
        // keyboard from them.
        Write("piano-keys-gui-layout.txt", KeysLayout());
        Write("organ-ok-button.txt", "// File version\n1\n1\nwh8.bmp\n0\n2\n2\n20\n1\nOK\nface\n0.5\n");
        Engine::Instance()->SetViewport(640, 480);
        // Parks the mouse off the screen so that no on-screen key counts as pointed at until a
        // test moves it.
        Engine::Instance()->OnMouseMove(-1, -1);
        audio = std::make_shared<FakeAudioLayer>();
        player = new BassSoundPlayer(audio);
        Engine::Instance()->SetSoundPlayer(RCPtr<SoundPlayer>(player.GetPtr()));
        Engine::Instance()->AddState("pet-main", play.GetPtr());
        LoadZoo(OrganEntry(140));
        play->OnNewGame();
        organ = Engine::Instance()->GetGameObjectAs<ArtefactOrgan>(140);
        ASSERT_TRUE(organ);
        // Touching the organ is what makes it the avatar's used artefact, which the next check
        // confirms.
        organ->OnPlayerCollision(Avatar());
        ASSERT_EQ(Avatar()->GetUsedArtefact(), organ.GetPtr());
        // Throws away whatever the set-up sent, so the first look in a test shows that test's
        // calls alone.
        audio->TakeCalls();
    }
    void TearDown() override
    {
        // Playing is ended and the notes are silenced while the engine still has its play state
        // and objects; a note left on would otherwise count as held in the next test.
        ArtefactOrgan::StopAnyPlaying();
        AllOrganNotesOff();
        Engine::Instance()->AddState("pet-main", nullptr);
        ZooTest::TearDown();
    }
    static std::string OrganEntry(const int id)
    {
        return GameObjectEntry(id, "organ", 0, "4\n0\n0\n0\n0\n0\n// Collision volume\ncrate.comp\n");
    }
    // Notes sent since the last look: "<MIDI key> <velocity>".
    std::vector<std::string> Notes()
    {
        // Taking the calls empties the record, so a bare call to Notes() also serves to discard
        // what came before. From "SendNote 1 0 60 127" the stream and channel are cut away and "60
        // 127" stays; calls of other kinds are dropped.
        std::vector<std::string> notes;
        for (const std::string& call : audio->TakeCalls()) {
            if (call.rfind("SendNote ", 0) == 0) {
                // "SendNote <stream> <channel> <key> <velocity>"
                const std::string rest = call.substr(call.find(' ', call.find(' ', 9) + 1) + 1);
                notes.push_back(rest);
            }
        }
        return notes;
    }
    void Key(const char key, const bool down) { organ->OnKey(key, down); }
    // The keyboard drawn for a frame of 1/30 s, the mouse at the pixel.
    void DrawKeys(const int x, const int y)
    {
        // The mouse is moved before the draw so that the frame is drawn with the new position.
        Engine::Instance()->OnMouseMove(x, y);
        Step(FRAME);
        organ->Draw2d();
    }
    float PanelTop() const
    {
        float top = 0.0f;
        float left = 0.0f;
        organ->GetPanel()->GetPos(top, left);
        return top;
    }
    float SongVolume() const { return player->GetSongVolume(); }

    RCPtr<EsPetMain> play = new EsPetMain;
    std::shared_ptr<FakeAudioLayer> audio;
    RCPtr<BassSoundPlayer> player;
    RCPtr<ArtefactOrgan> organ;
};

TEST_F(OrganTest, TypedKeysPlayTheirNotesOnceAndReleaseOnlyWhatSounds)
{
    // The first note also sets up the sound: font, stream and start come once, ahead of the note
    // itself. Z is semitone 0 and so MIDI key 60.
    Key('Z', true);
    const std::vector<std::string> first = audio->TakeCalls();
    EXPECT_THAT(first, ElementsAre("InitSoundFont " + File::GetRoot() + "pinkullo.sf2", "CreateMidiStream", "Play 1",
                                   "SendNote 1 0 60 127"));
    Key('Z', true);
    EXPECT_THAT(Notes(), IsEmpty()) << "held, not started again";
    Key('U', true);
    Key('S', true);
    Key('7', true);
    Key('A', true);
    // U is semitone 23, S is 1 and 7 is 22, giving 83, 61 and 82; A has no key and sends nothing.
    EXPECT_THAT(Notes(), ElementsAre("83 127", "61 127", "82 127"));
    Key('Z', false);
    Key('Z', false);
    Key('X', false);
    // One note-off for three releases: the second Z is already silent and X was never pressed.
    EXPECT_THAT(Notes(), ElementsAre("60 0"));
    EXPECT_TRUE(IsOrganNoteOn(23));
    EXPECT_FALSE(IsOrganNoteOn(0));
}

// Each note played, typed or pressed, is heard by every takeable of the organ's room; a
// press that plays nothing is not, nor is anything in another room.
TEST_F(OrganTest, TheRoomsTakeablesHearEachNotePlayed)
{
    const RCPtr<NoteListener> near = new NoteListener;
    const RCPtr<NoteListener> away = new NoteListener;
    AddToRoom(near.GetPtr(), 150, 3.0f, 0.0f, 3.0f);
    AddToRoom(away.GetPtr(), 151, 3.0f, 0.0f, 3.0f);
    // Both listeners start at the same spot, so the room is the only difference between them.
    Engine::Instance()->SetGameObjectRoom(151, 1);
    Key('Z', true);
    Key('Z', false);
    organ->KeyPress(13);
    EXPECT_EQ(near->heard, 2);
    EXPECT_EQ(near->from, organ.GetPtr());
    Key('X', false);
    Key('?', true);
    EXPECT_EQ(near->heard, 2) << "a release and a key of no note";
    EXPECT_EQ(away->heard, 0);
}

// A machine without a General MIDI sound font plays on with a silent organ, told once why.
TEST_F(OrganTest, TheSoundFontIsTriedOnceEvenWhenItFailsAndTheFailureIsToldOnce)
{
    audio->fail.insert("InitSoundFont");
    const std::vector<std::string> lines = ConsoleLines([&] {
        Key('Z', true);
        Key('Z', false);
        Key('X', true);
        Key('X', false);
        Key('C', true);
    });
    // Three presses lead to a single attempt, and no stream is created or note sent after it
    // fails.
    EXPECT_THAT(audio->TakeCalls(), ElementsAre("InitSoundFont " + File::GetRoot() + "pinkullo.sf2"));
    // C is semitone 4. A note is still recorded as on while the organ is silent, so press and
    // release keep their pairing.
    EXPECT_TRUE(IsOrganNoteOn(4));
    EXPECT_THAT(lines, ElementsAre(testing::HasSubstr("The organ stays silent: no General MIDI sound font at " +
                                                      File::GetRoot() + "pinkullo.sf2")));
}

TEST_F(OrganTest, ASoundFontThatLoadsIsNotToldOf)
{
    const std::vector<std::string> lines = ConsoleLines([&] {
        Key('Z', true);
        Key('Z', false);
    });
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(OrganTest, ThePlayButtonSlidesTheKeyboardInMutesTheMusicAndTheOrganHops)
{
    organ->ShowMenu();
    EXPECT_THAT(ShownHudLabels(), ElementsAre("pick up organ", "play"));
    EXPECT_FLOAT_EQ(PanelTop(), -10.0f);
    EXPECT_FALSE(ArtefactOrgan::PlayCommand(organ.GetPtr()).Do());
    EXPECT_TRUE(organ->IsPlaying());
    EXPECT_TRUE(organ->IsTurning());
    EXPECT_TRUE(organ->IsFalling());
    EXPECT_FLOAT_EQ(organ->GetVerticalSpeed(), -10.0f);
    EXPECT_THAT(ShownHudLabels(), IsEmpty());
    EXPECT_EQ(SongVolume(), 0.0f);
    // Seven frames are about 0.23 s, which catches the panel part of the way from -10 to 3; the 60
    // that follow give it two more seconds to arrive.
    for (int i = 0; i < 7; ++i) {
        DrawKeys(-1, -1);
    }
    EXPECT_GT(PanelTop(), -10.0f);
    EXPECT_LT(PanelTop(), 3.0f);
    for (int i = 0; i < 60; ++i) {
        DrawKeys(-1, -1);
    }
    EXPECT_FLOAT_EQ(PanelTop(), 3.0f);
}

// Playing with "x" (semitone 2) and the on-screen key 13 held, then one way out.
struct WayOut
{
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture and get what they need
    // as arguments.
    void (*leave)(OrganTest& test, ArtefactOrgan& organ, EsPetMain& play);
};

// Adds the parameter through WithParamInterface because OrganTest already brings the gtest base
// class; TestWithParam would bring it in a second time.
class OrganWaysOut : public OrganTest, public testing::WithParamInterface<WayOut>
{
};

TEST_P(OrganWaysOut, EndPlayingWithEveryNoteOffTheKeyboardOutAndTheMusicBack)
{
    ArtefactOrgan::PlayCommand(organ.GetPtr()).Do();
    Key('X', true);
    organ->KeyPress(13);
    // Discards the two note-ons, so that only what leaving sends is compared.
    Notes();
    GetParam().leave(*this, *organ, *play);
    EXPECT_FALSE(organ->IsPlaying());
    std::vector<std::string> notes = Notes();
    // The order in which the notes are switched off is left open; exactly one note-off for each of
    // the two is required.
    std::sort(notes.begin(), notes.end());
    EXPECT_THAT(notes, ElementsAre("62 0", "83 0"));
    EXPECT_EQ(SongVolume(), 1.0f);
    for (int i = 0; i < 60; ++i) {
        DrawKeys(-1, -1);
    }
    EXPECT_FLOAT_EQ(PanelTop(), -10.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Organ, OrganWaysOut,
    testing::Values(WayOut{"ok", [](OrganTest&, ArtefactOrgan& organ,
                                    EsPetMain&) { ArtefactOrgan::DoneCommand(&organ).Do(); }},
                    WayOut{"play left", [](OrganTest&, ArtefactOrgan&, EsPetMain& play) { play.SetActive(false); }},
                    WayOut{"new game", [](OrganTest&, ArtefactOrgan&, EsPetMain& play) { play.OnNewGame(); }},
                    WayOut{"another artefact", [](OrganTest& test, ArtefactOrgan& organ, EsPetMain&) {
                               const RCPtr<ArtefactOrgan> other = new ArtefactOrgan;
                               other->SetId(141);
                               GetPlayerObject(0)->SetUsedArtefact(other.GetPtr());
                               // Handing the avatar another artefact does not tell this organ; it
                               // finds out in its own update.
                               organ.Update();
                               (void)test;
                           }}),
    [](const testing::TestParamInfo<WayOut>& info) {
        std::string name = info.param.what;
        // gtest takes only letters, digits and underscores in parameter names, so "play left"
        // becomes "play_left".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(OrganTest, ABlackKeyStopsBothNeighboursAndAWhiteKeyBetweenTwoPlaysNothing)
{
    // Neighbours here are neighbours by index: 13 is the last white key and 15 the second black
    // one, and pressing 14 silences both.
    organ->KeyPress(13);
    organ->KeyPress(15);
    EXPECT_THAT(Notes(), ElementsAre("83 127", "63 127"));
    organ->KeyPress(14);
    EXPECT_THAT(Notes(), ElementsAre("83 0", "63 0", "61 127"));
    organ->KeyRelease(14);
    EXPECT_THAT(Notes(), ElementsAre("61 0"));

    // The keyboard in, the mouse where keys 0 and 1 overlap (panel at left 4, top 3).
    ArtefactOrgan::PlayCommand(organ.GetPtr()).Do();
    for (int i = 0; i < 60; ++i) {
        // The mouse at 5.2 is 1.2 into the panel, inside the strip shared by keys 0 and 1. The
        // slide has to finish first, or the keys would not be under that point.
        DrawKeys(MouseX(5.2f, 640), MouseY(5.0f, 480));
    }
    ASSERT_TRUE(organ->GetKeys()->GetChild(0)->IsMouseOver());
    ASSERT_TRUE(organ->GetKeys()->GetChild(1)->IsMouseOver());
    Notes();
    organ->KeyPress(0);
    organ->KeyPress(1);
    EXPECT_THAT(Notes(), IsEmpty());
    EXPECT_TRUE(organ->TakesMouse());
    // Over key 0 alone.
    for (int i = 0; i < 3; ++i) {
        // 4.6 is 0.6 into the panel, before key 1 begins at 1.
        DrawKeys(MouseX(4.6f, 640), MouseY(5.0f, 480));
    }
    organ->OnMouseButton(true);
    EXPECT_THAT(Notes(), ElementsAre("60 127"));
    organ->OnMouseButton(false);
    EXPECT_THAT(Notes(), ElementsAre("60 0"));
}

TEST_F(OrganTest, ItIsDroppedUnlessTheCarrierIsInTheAirAndTheDropLiftsTheAvatar)
{
    Avatar()->SetCarried(organ.GetPtr());
    Avatar()->SetFalling(true);
    EXPECT_FALSE(organ->ActOnCarried());
    Avatar()->SetFalling(false);
    const float y = Avatar()->GetPosition().y;
    // The drop raises the avatar by 2.1.
    EXPECT_TRUE(organ->ActOnCarried());
    EXPECT_EQ(Avatar()->GetCarried(), nullptr);
    EXPECT_NEAR(Avatar()->GetPosition().y, y + 2.1f, 1e-4f);
}

TEST_F(OrganTest, TheBodySavesAsReadAndAKeyboardWithAnotherElementFailsTheLoad)
{
    EXPECT_THAT(SaveBody(*organ), testing::HasSubstr("// Collision volume\ncrate.comp\n"));
    const RCPtr<ArtefactOrgan> again = new ArtefactOrgan;
    EXPECT_TRUE(LoadBody(*again, SaveBody(*organ)));
    EXPECT_EQ(SaveBody(*again), SaveBody(*organ));

    // Only the first element's type changes, so the load must fail on the kind of element and not
    // on the file's format.
    Write("piano-keys-gui-layout.txt", KeysLayout("gui-text-button"));
    const RCPtr<ArtefactOrgan> other = new ArtefactOrgan;
    // Starts as true so that the false checked below can only come from the load.
    bool loaded = true;
    const std::vector<std::string> lines = ConsoleLines([&] { loaded = LoadBody(*other, SaveBody(*organ)); });
    EXPECT_FALSE(loaded);
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("Failed to load keys gui")));
}

// The organ's note on the real mixer with the shipped sound font: sound comes out.
TEST(OrganSound, ANoteOnTheMixerWithTheShippedSoundFontRendersSound)
{
    File::SetRoot(std::string(TOVU_BUILD_DATA_DIR) + "/", "/");
    const auto mixer = std::make_shared<AudioMixer>();
    const RCPtr<BassSoundPlayer> player = new BassSoundPlayer(mixer);
    Engine::Instance()->SetSoundPlayer(RCPtr<SoundPlayer>(player.GetPtr()));
    // Output is captured because a missing sound font is reported on the console; an empty capture
    // shows that the font was found.
    testing::internal::CaptureStdout();
    OrganNoteOn(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The level is measured while the note is still held, before the note-off.
    const double level = RenderedLevel(*mixer);
    OrganNoteOff(0);
    Engine::Instance()->SetSoundPlayer(nullptr);
    File::SetRoot("", "/");
    EXPECT_GT(level, 0.001);
}

} // namespace
