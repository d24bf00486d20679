/*
 * Reads the part of a gauge that its kinds share, two pictures and then the background rectangle,
 * and leaves the drawing to derived classes.
 */
#include "gui/elements/Guage.h"

#include "core/files/File.h"
#include "gui/elements/GuiFileForm.h"

namespace Tovu
{

void Guage::Update()
{
}

bool Guage::Load(File* file)
{
    if (!m_background.Load(file)) {
        file->ReportError("Failed to load guage background.");
        return false;
    }
    if (!m_foreground.Load(file)) {
        file->ReportError("Failed to load guage foreground.");
        return false;
    }
    return LoadRectangle(file, m_backgroundRect, "Expected guage position (t, l, b, r).");
}

// Values are stored as they arrive: if the third is missing, the first two are already
// overwritten.
bool Guage::LoadRectangle(File* file, float rectangle[4], const char* const message)
{
    for (int i = 0; i < 4; ++i) {
        if (!ExpectFloat(file, &rectangle[i], message)) {
            return false;
        }
    }
    return true;
}

} // namespace Tovu
