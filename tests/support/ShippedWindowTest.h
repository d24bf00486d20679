#pragma once

// A test suite that draws with the real renderer on the shipped data in one window of its own,
// opened for the whole suite: the texture server keeps what it uploaded into the first context.

#include "support/GLTestWindow.h"
#include "support/ShippedScreen.h"
#include "support/TempDir.h"
#include "core/files/File.h"
#include "render/gl/TovuGL.h"
#include "render/gl/TovuGLOpenGL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace TovuTest
{

template <int Width, int Height>
class ShippedWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        window = new GLTestWindow(Width, Height);
        if (!window->IsOpen()) {
            return;
        }
        save = new TempDir;
        setenv("TOVU_SAVE_DIR", save->Path().c_str(), 1);
        console = new std::string;
        loaded = StartShippedScreen(new Tovu::TovuGLOpenGL, Width, Height, console);
    }
    static void TearDownTestSuite()
    {
        Tovu::TovuGL::SetImpl(nullptr);
        Tovu::File::SetRoot("", "/");
        delete console;
        delete save;
        delete window;
    }
    void SetUp() override
    {
        ASSERT_TRUE(window->IsOpen());
        ASSERT_TRUE(loaded) << *console;
    }

    // The window's picture, 3 bytes a pixel, rows from the bottom up.
    static std::vector<unsigned char> Shot()
    {
        std::vector<unsigned char> shot(static_cast<size_t>(Width) * Height * 3);
        Tovu::TovuGL::GetScreenshot(shot.data(), Width, Height);
        return shot;
    }

    static inline GLTestWindow* window = nullptr;
    static inline TempDir* save = nullptr;
    static inline bool loaded = false;
    static inline std::string* console = nullptr;
};

} // namespace TovuTest
