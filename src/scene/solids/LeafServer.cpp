#include "scene/solids/LeafServer.h"

#include "core/files/File.h"
#include "core/base/Singleton.h"
#include "scene/solids/LeafData.h"

namespace Tovu
{

LeafServer* LeafServer::Instance() { return Singleton<LeafServer>::Instance(); }

LeafData* LeafServer::GetLeafData(const std::string& name)
{
    const auto it = m_leaves.find(name);
    if (it != m_leaves.end()) {
        return it->second.get();
    }
    File binaryFile(true, File::IMPL_DATA);
    File textFile(true, File::IMPL_DATA);
    File* file = &binaryFile;
    // The binary form is tried only where it is: a leaf shipped in text alone is no error.
    if (!File::DataFileExists(name + "b") || !binaryFile.OpenRead(name + "b", {.binary = true})) {
        if (!textFile.OpenRead(name)) {
            textFile.ReportError("Couldn't open file.");
            return nullptr;
        }
        file = &textFile;
    }
    auto mesh = std::make_unique<LeafData>(name);
    if (!mesh->Load(file)) {
        return nullptr;
    }
    LeafData* const result = mesh.get();
    m_leaves[name] = std::move(mesh);
    return result;
}

} // namespace Tovu
