#pragma once

namespace Tovu
{

// Opens the archive the loaded settings name ("glue y", "glue_file"), from which data files are
// then read: an installed data folder holds the archives, not the loose files. True when the
// settings name none or it opened; false, reported, when it cannot be read.
bool OpenConfiguredDataArchive();

} // namespace Tovu
