#include "zoo/view/PetCommand.h"

namespace Tovu
{

bool PetCommand::Do() { return false; }

} // namespace Tovu
