/*
 * Checks how a textured sprite is drawn, how it moves with the frame time and how the block shadow
 * texture is loaded, without a real GL device. The fixture roots file access in a temporary
 * directory, puts in a GL that records its calls and installs a render context whose frame time
 * and settings the tests fill in. A test then acts and compares the recorded calls or the sprite's
 * state.
 */
#include "support/RecordingGL.h"
#include "support/TempDir.h"
#include "support/TestBitmap.h"
#include "support/TestRenderContext.h"

#include "core/files/File.h"
#include "render/textures/SingleTextureServer.h"
#include "render/textures/Sprite.h"
#include "render/textures/Texture.h"
#include "render/gl/TovuGL.h"

#include <gtest/gtest.h>

using namespace Tovu;
using namespace TovuTest;

namespace
{

class SpriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        File::SetRoot(dir.Path().string(), "/");
        gl = RecordingGL::Install();
    }
    void TearDown() override
    {
        // The GL implementation and the file root are process-wide, so both are reset before the
        // directory goes.
        TovuGL::SetImpl(nullptr);
        File::SetRoot("", "");
    }

    TempDir dir;
    RCPtr<RecordingGL> gl;
    TestRenderContext context;
    // Holds the address of context, so it must be declared after it and is destroyed first.
    ScopedRenderContext installed{&context};
};

TEST_F(SpriteTest, DrawsASquareOfCellsAroundItsCentre)
{
    dir.Write("sprite.bmp", MakeBmp(2, 2, Rgb{}));
    RCPtr<Sprite> sprite = new Sprite;
    sprite->Draw();
    EXPECT_TRUE(gl->Calls().empty()) << "nothing without a texture";
    Texture* texture = SingleTextureServer::Instance()->GetTexture("sprite.bmp", "");
    ASSERT_NE(texture, nullptr);
    texture->Upload(false);
    sprite->SetTexture(texture);
    sprite->SetPos(4.0f, 3.0f);
    sprite->SetSize(2.0f, 4.0f);
    sprite->SetRotation(30.0f);
    // Drops the calls made so far, so that at(0) below belongs to this Draw.
    gl->Clear();
    sprite->Draw();
    EXPECT_EQ(gl->Named("Translate").at(0).args,
              (std::vector<float>{4 * 0.25f - 3.1f, 1.8f - 2 * 0.25f, -5.0f}));
    EXPECT_EQ(gl->Named("RotateZ").at(0).args, std::vector<float>{30.0f});
    const std::vector<float> v = gl->Named("DrawQuad").at(0).args;
    // Lower-left and upper-right corners: 2 x 4 cells of 0.25 units.
    EXPECT_FLOAT_EQ(v[0], -0.25f);
    EXPECT_FLOAT_EQ(v[1], -0.5f);
    // Each corner takes eight floats, so index 16 starts the third, diagonal to the first.
    EXPECT_FLOAT_EQ(v[16], 0.25f);
    EXPECT_FLOAT_EQ(v[17], 0.5f);
    EXPECT_EQ(TovuGL::GetAttribDepth(), 0);
    EXPECT_EQ(gl->Count("PushMatrix"), gl->Count("PopMatrix"));
}

TEST_F(SpriteTest, UpdateMovesAndSpinsByTheFrameTime)
{
    context.deltaTime = 0.025f;
    const float dt = context.deltaTime;
    ASSERT_GT(dt, 0.0f);
    RCPtr<Sprite> sprite = new Sprite;
    sprite->SetPos(1.0f, 2.0f);
    sprite->SetVelocity(4.0f, -8.0f);
    sprite->SetRotationSpeed(90.0f);
    sprite->Update();
    // With 0.025 s this is 1.1; y falls to 1.8 and the angle reaches 2.25.
    EXPECT_FLOAT_EQ(sprite->GetX(), 1.0f + 4.0f * dt);
    EXPECT_FLOAT_EQ(sprite->GetY(), 2.0f - 8.0f * dt);
    EXPECT_FLOAT_EQ(sprite->GetRotation(), 90.0f * dt);
}

TEST_F(SpriteTest, WithoutAContextNoTimePassesAndNoShadowIsNamed)
{
    ScopedRenderContext standIn(nullptr);
    RCPtr<Sprite> sprite = new Sprite;
    sprite->SetPos(1.0f, 2.0f);
    sprite->SetVelocity(4.0f, -8.0f);
    sprite->Update();
    EXPECT_EQ(sprite->GetX(), 1.0f);
    EXPECT_EQ(sprite->GetY(), 2.0f);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadBlockShadowTexture());
    testing::internal::GetCapturedStdout();
}

TEST_F(SpriteTest, BlockShadowTextureComesFromTheSettings)
{
    dir.Write("shadow.bmp", MakeBmp(4, 4, Rgb{}));
    dir.Write("shadow-a.bmp", MakeBmp(4, 4, Rgb{}));
    context.settings["block_shadow"] = "shadow.bmp";
    context.settings["block_shadow_alpha"] = "shadow-a.bmp";
    EXPECT_TRUE(LoadBlockShadowTexture());
    EXPECT_EQ(gl->Count("CreateTexture"), 1);
    // The alpha name still exists, so the missing colour file alone must cause the refusal.
    context.settings["block_shadow"] = "no-shadow.bmp";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadBlockShadowTexture());
    testing::internal::GetCapturedStdout();
}

} // namespace
