#pragma once

#include <map>
#include <memory>
#include <string>

namespace Tovu
{

class LeafData;

// Loads each leaf file once, the binary form (the name with "b" appended) tried first, and
// keeps every mesh until program exit. A failed load is not cached.
class LeafServer
{
public:
    static LeafServer* Instance();

    // The mesh of the leaf file; null (reported) when neither form opens or the file is bad.
    LeafData* GetLeafData(const std::string& name);

private:
    std::map<std::string, std::unique_ptr<LeafData>> m_leaves;
};

} // namespace Tovu
