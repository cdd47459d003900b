#pragma once

#include "app/contracts/ToolPanels.h"

/** Installs the IR rename panel into the program's tools. */
void installRenameTools (ToolFactories& tools);
