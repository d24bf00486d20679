#pragma once

#include "core/base/RCPtr.h"
#include "runtime/EngineState.h"
#include "world/characters/ControlStyle.h"
#include "world/play/PlayerScreen.h"

#include <vector>

namespace Tovu
{

// An engine state with viewports and control styles: it draws each viewport in order and fans
// the input out to the control styles.
class EsSplitScreen : public EngineState
{
public:
    ~EsSplitScreen() override;

    // Each viewport in a pushed matrix, the whole window's viewport restored after each.
    void Draw() override;
    // Each viewport's overlay, then the whole window's viewport.
    void Draw2d() override;
    // The camera of the viewport being drawn; null between the draw loops.
    Camera* GetCamera() override;
    void OnResize(int width, int height) override;
    void OnBlueButton(bool down) override;
    void OnGreenButton(bool down) override;
    void OnUpKey(bool down) override;
    void OnDownKey(bool down) override;
    void OnLeftKey(bool down) override;
    void OnRightKey(bool down) override;
    void OnJoystickX(float x) override;
    void OnJoystickY(float y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton(bool left, MouseModifiers modifiers) override;

    void AddViewport(const RCPtr<PlayerScreen>& viewport) { m_viewports.push_back(viewport); }
    void AddControlStyle(const RCPtr<ControlStyle>& style) { m_controlStyles.push_back(style); }
    // Empties both lists (before a new game fills them again).
    void ClearPlayers();
    const std::vector<RCPtr<PlayerScreen>>& GetViewports() const { return m_viewports; }
    const std::vector<RCPtr<ControlStyle>>& GetControlStyles() const { return m_controlStyles; }

protected:
    std::vector<RCPtr<PlayerScreen>> m_viewports;
    std::vector<RCPtr<ControlStyle>> m_controlStyles;
    // -1 outside the draw loops.
    int m_currentViewport = -1;
};

} // namespace Tovu
