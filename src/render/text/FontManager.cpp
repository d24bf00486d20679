/*
 * Builds the table of fonts by name from one list file. Load hands its open file to each Font in
 * turn, which reads its own body and leaves the file at the next font's name. It therefore has to
 * run before GetFont can find anything.
 */
#include "render/text/FontManager.h"

#include "core/files/File.h"
#include "core/base/Singleton.h"
#include "render/text/Font.h"
#include "render/gl/RenderContext.h"
#include "render/text/TextWriter.h"

#include <iostream>

namespace Tovu
{

FontManager* FontManager::Instance()
{
    return Singleton<FontManager>::Instance();
}

bool FontManager::Load()
{
    File file(true, File::IMPL_DATA);
    if (!file.OpenRead(RenderContext::Get()->GetConfigValue("fonts"))) {
        return false;
    }
    int count = 0;
    if (!file.GetInteger(&count)) {
        file.ReportError("Expected number of fonts.");
        return false;
    }
    if (count <= 0) {
        std::cout << "FONT MANAGER: no fonts found!\n";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file.GetDataLine(&name)) {
            file.ReportError("Expected font name.");
            return false;
        }
        RCPtr<Font> font = new Font(name);
        // A failed body leaves the read position somewhere inside it, so the next name can't be
        // found and loading stops here.
        if (!font->Load(&file)) {
            file.ReportError("Failed to load font info.");
            return false;
        }
        // A repeated name replaces the earlier font in the table.
        m_fonts[name] = font;
        TextWriter* writer = i == 0 ? RenderContext::Get()->GetTextWriter() : nullptr;
        if (writer) {
            writer->SetFont(font.GetPtr());
        }
    }
    return true;
}

Font* FontManager::GetFont(const std::string& name) const
{
    const auto found = m_fonts.find(name);
    return found == m_fonts.end() ? nullptr : found->second.GetPtr();
}

} // namespace Tovu
