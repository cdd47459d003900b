#pragma once

#include "app/ground/ToolPanels.h"

/** Installs the IR browser into the program's tools. */
void installBrowserTools (ToolFactories& tools);
