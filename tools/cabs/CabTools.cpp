#include "tools/cabs/CabTools.h"

#include "tools/cabs/CabPicker.h"

void installCabTools (ToolFactories& tools)
{
    tools.cabPicker = [] (ToolHost& host)
    { return std::make_unique<CabPicker> (host); };
}
