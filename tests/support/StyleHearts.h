#pragma once

namespace TovuTest
{

// The menu screens' rising hearts pass over everything they draw: put below the screen (they
// rise back into view within seconds), a picture drawn next shows what lies under them.
void PutStyleHeartsBelowTheScreen();

} // namespace TovuTest
