#pragma once

// Small game objects and level workers for the world tests: they write what is done to them
// into a shared log.

#include "core/files/File.h"
#include "core/maths/BoundingSphere.h"
#include "render/gl/TovuGL.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "world/levels/Level.h"
#include "world/levels/LevelWorker.h"
#include "world/levels/SingleLevelWorkerFactory.h"
#include "support/RoomFiles.h"
#include "world/objects/VisibleGameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace TovuTest
{

inline std::vector<std::string>& WorldLog()
{
    static std::vector<std::string> log;
    return log;
}

// A visible object of radius 1 at the origin that logs its updates and draws; an update may run
// a hook (to erase or move objects while the room is being updated).
class LoggingObject : public Tovu::VisibleGameObject
{
public:
    explicit LoggingObject(int id, bool visible = true) : m_visible(visible)
    {
        SetId(id);
    }

    void Draw() override {}
    Tovu::BoundingSphere* GetBoundingSphere() override { return &m_sphere; }
    void UpdateBoundingSphere(const Tovu::Matrix&) override {}
    const char* GetTypeName() const override { return "logging"; }
    bool Save(Tovu::File&) const override { return true; }
    bool IsVisible() const override { return m_visible; }
    void Update() override
    {
        WorldLog().push_back("update " + std::to_string(GetId()));
        if (onUpdate) {
            onUpdate();
        }
    }
    void RecalcCollisionVolume() override { WorldLog().push_back("recalc " + std::to_string(GetId())); }
    void DrawIfInFrustum(const Tovu::Frustum&) override
    {
        WorldLog().push_back("draw " + std::to_string(GetId()));
        if (drawsQuad) {
            if (blended) {
                Tovu::TovuGL::Enable(Tovu::TovuGL::BLENDING);
            }
            Tovu::TovuGL::DrawQuad(Tovu::TovuGL::Quad{});
            Tovu::TovuGL::Disable(Tovu::TovuGL::BLENDING);
        }
    }
    bool HasSteadyOpacity() const override { return steady; }
    void DrawShadow() override { WorldLog().push_back("shadow " + std::to_string(GetId())); }
    void OnCollision(Tovu::GameObject* other) override
    {
        WorldLog().push_back("collide " + std::to_string(GetId()) + " " + std::to_string(other->GetId()));
        if (onCollision) {
            onCollision(other);
        }
    }
    void MoveTo(const Tovu::Vec3f& centre) { m_sphere.SetCentre(centre); }

    // What a draw hands the renderer: nothing, or one quad, opaque or blended.
    bool drawsQuad = false;
    bool blended = false;
    bool steady = false;
    std::function<void()> onUpdate;
    std::function<void(Tovu::GameObject*)> onCollision;

private:
    Tovu::BoundingSphere m_sphere{Tovu::Vec3f(0.0f, 0.0f, 0.0f), 1.0f};
    bool m_visible;
};

// "test_object": a body of one int, the id of the object it adds to the room it names.
class ObjectWorker : public Tovu::LevelWorker
{
public:
    bool Load(Tovu::File* file) override { return LoadRoomId(file) && file->GetInteger(&m_objectId); }
    bool Save(Tovu::File* file) override { return SaveRoomId(file) && file->WriteInteger(m_objectId); }
    const char* GetTypeName() const override { return "test_object"; }
    bool AddToLevel(Tovu::Level* level, Tovu::PlacementGrid*) override
    {
        Tovu::RCPtr<LoggingObject> object = new LoggingObject(m_objectId);
        object->SetRoomId(GetRoomId());
        AddGameObject(level, object);
        return true;
    }
    void SetObjectId(int id) { m_objectId = id; }

private:
    int m_objectId = 0;
};

inline void RegisterObjectWorker()
{
    Tovu::SingleLevelWorkerFactory::Instance()->Add("test_object",
                                                   [] { return static_cast<Tovu::LevelWorker*>(new ObjectWorker); });
}

// The console lines printed while fn runs.
inline std::vector<std::string> ConsoleOutput(const std::function<void()>& fn)
{
    testing::internal::CaptureStdout();
    fn();
    const std::string text = testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

} // namespace TovuTest
