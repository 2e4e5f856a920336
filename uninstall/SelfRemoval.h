#pragma once
// The uninstaller's last step: its own file and folder go before the process ends.

#include "platform/Platform.h"

namespace zelko {

// Deletes the running program's own file and then its folder when that is empty, and leaves
// the folder's parent as the current folder, so that nothing holds the folder any more. A
// running program may remove its own file here; the process keeps its image until it ends.
// Reports nothing, whether or not the deletions succeed. The caller ends the process next.
void DeleteSelf(Platform& platform);

}  // namespace zelko
