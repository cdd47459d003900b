#pragma once

#include "app/ToolPanels.h"

/** Installs the IR search paths panel into the program's tools. */
void installSearchPathTools (ToolFactories& tools);
