/*
 * Builds typed values to bind to statements, and gives databases that keep no change mark their
 * default answer.
 */
#include "server/Database.h"

namespace Tovu
{

SqlValue SqlValue::Integer(const long long value)
{
    SqlValue v;
    v.type = INTEGER;
    v.integer = value;
    return v;
}

SqlValue SqlValue::Text(const std::string& text)
{
    SqlValue v;
    v.type = TEXT;
    v.bytes = text;
    return v;
}

SqlValue SqlValue::Blob(const std::string& bytes)
{
    SqlValue v;
    v.type = BLOB;
    v.bytes = bytes;
    return v;
}

// The mark is left unwritten, so callers must check the result before using it.
bool Database::ChangeMark(long long*) { return false; }

} // namespace Tovu
