#pragma once

#include "app/ToolPanels.h"

/** Installs the cab picker into the program's tools. */
void installCabTools (ToolFactories& tools);
