/*
 * Prints one line of text through the engine's text writer and reads that line and its position
 * from a data file; Load only opens the file, and LoadFromFile does the parsing, so a caller that
 * already has an open file can use it alone.
 */
#include "scene/solids/TextLeaf.h"

#include "core/files/File.h"
#include "render/text/TextWriter.h"
#include "runtime/Engine.h"

namespace Tovu
{

RCPtr<SolidComponent> TextLeaf::Clone() const { return new TextLeaf(*this); }

void TextLeaf::Draw() const { Engine::Instance()->GetTextWriter()->Print(m_x, m_y, m_text.c_str()); }

int TextLeaf::DrawIfVisible(const Frustum&) const
{
    Draw();
    return 0;
}

bool TextLeaf::Load(const std::string& fileName)
{
    File file(true, File::IMPL_DATA);
    // With the setting at "en", the name "title.txt" opens "en-title.txt".
    if (!file.OpenRead(Engine::Instance()->GetConfigValue("language") + "-" + fileName)) {
        file.ReportError("Couldn't open file.");
        return false;
    }
    return LoadFromFile(&file);
}

// On failure, the fields read before the bad one keep their new values.
bool TextLeaf::LoadFromFile(File* file)
{
    if (!file->GetFloat(&m_x)) {
        file->ReportError("Expected text X coord.");
        return false;
    }
    if (!file->GetFloat(&m_y)) {
        file->ReportError("Expected text Y coord.");
        return false;
    }
    if (!file->GetDataLine(&m_text)) {
        file->ReportError("Expected text.");
        return false;
    }
    return true;
}

} // namespace Tovu
