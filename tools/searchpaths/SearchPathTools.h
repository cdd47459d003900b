#pragma once

#include "app/contracts/ToolPanels.h"

/** Installs the IR search paths panel and the missing-IR search into the program's tools. */
void installSearchPathTools (ToolFactories& tools);
