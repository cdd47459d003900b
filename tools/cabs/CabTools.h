#pragma once

#include "app/contracts/ToolPanels.h"

/** Installs the cab picker and the cab easy setup into the program's tools. */
void installCabTools (ToolFactories& tools);
