#pragma once
// The host in a browser page. The page calls main with desktop-style flags,
// checked by the same parser (HostOptions) as the desktop's; the run then
// goes one turn per display frame (emscripten_set_main_loop, paced by the
// browser's animation frames, so a hidden tab gets none), and main returns
// at once. Dialogs, addresses, Back and the tab's visibility go through the
// page (PageHooks.h, PageInbox.h).
#include "platform/Host.h"

namespace platform::web {

// Starts the run; kExitOk when it is running, else the status the desktop's
// hostMain would return.
int startWebHost(int argc, char** argv, const ApplicationFactory& makeApplication,
                 const RequiredResourcesFor& requiredResources);

}  // namespace platform::web
