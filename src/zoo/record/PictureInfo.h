#pragma once

#include "core/base/Shareable.h"

#include <string>
#include <vector>

namespace Tovu
{

class File;

// The pictures a player has taken, by file name in the order taken, and the id of the last
// uploaded one, which the progress file carries through unchanged. The names are only kept:
// pictures are opened by the names the player record builds, never by these.
class PictureInfo : public Shareable
{
public:
    ~PictureInfo() override = default;

    // Appends the name; its index.
    int AddPicture(const std::string& fileName);
    int GetNumPictures() const { return static_cast<int>(m_fileNames.size()); }
    const std::vector<std::string>& GetFileNames() const { return m_fileNames; }
    int GetUploadedId() const { return m_uploadedId; }
    void SetUploadedId(int id) { m_uploadedId = id; }
    // No pictures, no upload.
    void Clear();

    // Replaces the names by the file's; the first missing value is reported and answers false,
    // with the values read before it kept.
    bool Load(File* file);
    // False when a write fails.
    bool Save(File* file) const;

private:
    int m_uploadedId = -1;
    std::vector<std::string> m_fileNames;
};

} // namespace Tovu
