#pragma once

#include "app/contracts/ToolPanels.h"

// Every tool of tools/, as the program installs them into the application.
ToolFactories installedTools();
