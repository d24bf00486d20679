#include "zoo/record/PictureInfo.h"

#include "core/files/File.h"

#include <climits>

namespace Tovu
{

int PictureInfo::AddPicture(const std::string& fileName)
{
    m_fileNames.push_back(fileName);
    return GetNumPictures() - 1;
}

void PictureInfo::Clear()
{
    m_uploadedId = -1;
    m_fileNames.clear();
}

bool PictureInfo::Load(File* file)
{
    // Loading a record again must not list its pictures twice.
    m_fileNames.clear();
    if (!file->GetInteger(&m_uploadedId, -1, INT_MAX)) {
        file->ReportError("Expected uploaded pic ID");
        return false;
    }
    int count = 0;
    if (!file->GetInteger(&count, 0, INT_MAX)) {
        file->ReportError("Expected num pics");
        return false;
    }
    // A count larger than the file stops at the first missing name, not after count tries.
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file->GetDataLine(&name)) {
            file->ReportError("Expected pic filename");
            return false;
        }
        m_fileNames.push_back(name);
    }
    return true;
}

bool PictureInfo::Save(File* file) const
{
    bool written = file->WriteComment("// Pic info");
    written = file->WriteInteger(m_uploadedId) && written;
    written = file->WriteInteger(GetNumPictures()) && written;
    for (const std::string& name : m_fileNames) {
        written = file->WriteString(name) && written;
    }
    return written;
}

} // namespace Tovu
