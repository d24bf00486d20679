/*
 * Turns two Engine settings into the shared glue file, so it must run after the settings are
 * loaded; any "glue" value but "y" means no archive.
 */
#include "runtime/DataArchive.h"

#include "core/files/GlueFile.h"
#include "core/files/GlueFileMem.h"
#include "core/base/ReportError.h"
#include "runtime/Engine.h"

#include <cstdio>

namespace Tovu
{

bool OpenConfiguredDataArchive()
{
    Engine* engine = Engine::Instance();
    if (engine->GetConfigValue("glue") != "y") {
        return true;
    }
    std::fputs("Glue file is enabled.\n", stdout);
    if (!SetGlueFile(engine->GetConfigValue("glue_file"), new GlueFileMem)) {
        ReportError("Failed to open glue file.");
        return false;
    }
    return true;
}

} // namespace Tovu
