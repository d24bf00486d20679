#pragma once

// Small 3-D letter files in a scene test's data root, and the colours a line of them is drawn in.

#include "core/maths/Colour.h"
#include "scene/solids/SolidComposite.h"
#include "scene/text3d/Text3dMaker.h"
#include "support/RecordingGL.h"
#include "support/SceneFixtures.h"

#include <string>
#include <vector>

namespace TovuTest
{

class LetterTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Tovu::Text3dMaker::Instance()->Init();
    }

    // "_<key>_.comp": one leaf, a flat strip from x = 0 to the width.
    void WriteLetter(const std::string& key, float width, int solid = 1)
    {
        LeafSpec spec;
        spec.vertices = {{0, 0, -1, 0, 0}, {0, 0, 0, 0, 0}, {width, 0, 0, 0, 0},
                         {0, 0, -1, 0, 0}, {width, 0, 0, 0, 0}, {width, 0, -1, 0, 0}};
        spec.solid = solid;
        const std::string leaf = WriteLeaf("letter-" + key, spec);
        Write("_" + key + "_.comp", CompFile({{leaf, {0, 0, 0, 0, 0, 0}}}));
    }

    // The colour each one-part letter is drawn in, from the renderer's colour calls.
    static std::vector<Tovu::Colour> DrawnColours(RecordingGL* gl, const Tovu::SolidComposite& text)
    {
        gl->Clear();
        text.Draw();
        std::vector<Tovu::Colour> colours;
        for (const RecordingGL::Call& call : gl->Named("SetColour")) {
            colours.emplace_back(call.args[0], call.args[1], call.args[2], call.args[3]);
        }
        // Each decorator sets its colour, then the colour below it again when it is done.
        std::vector<Tovu::Colour> pushed;
        for (size_t i = 0; i < colours.size(); i += 2) {
            pushed.push_back(colours[i]);
        }
        return pushed;
    }
};

} // namespace TovuTest
