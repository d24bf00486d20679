#pragma once

// What a test that draws with the real renderer on the shipped data sets up once its window is
// open: the renderer, the settings' defaults, the strings and the fonts of the data under the
// build's folder, and the flat screen of the window as the engine draws it.

#include "core/files/File.h"
#include "core/files/StringTable.h"
#include "render/text/FontManager.h"
#include "render/gl/TovuGL.h"
#include "runtime/DefaultSettings.h"
#include "runtime/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace TovuTest
{

// False, with what the loading printed in *console, when the strings or the fonts fail to load.
inline bool StartShippedScreen(const Tovu::RCPtr<Tovu::TovuGLImpl>& renderer, const int width, const int height,
                               std::string* console)
{
    Tovu::TovuGL::SetImpl(renderer);
    Tovu::TovuGL::Init();
    Tovu::File::SetRoot(TOVU_BUILD_DATA_DIR, "/");
    Tovu::RegisterDefaultSettings();
    Tovu::Engine::Instance()->SetViewport(width, height);
    testing::internal::CaptureStdout();
    const bool loaded = Tovu::StringTable::Load("english.txt") && Tovu::FontManager::Instance()->Load();
    *console = testing::internal::GetCapturedStdout();
    Tovu::TovuGL::Viewport(0, 0, width, height);
    Tovu::TovuGL::SetPerspectiveProjection(45.0f, 1.5f);
    return loaded;
}

} // namespace TovuTest
