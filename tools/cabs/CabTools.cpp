/*
 * Fills two factory entries with lambdas, so each panel is built only when its factory is called.
 */
#include "tools/cabs/CabTools.h"

#include "tools/cabs/CabEasySetupDlg.h"
#include "tools/cabs/CabPicker.h"

void installCabTools (ToolFactories& tools)
{
    tools.cabPicker = [] (const SendingToolParts& parts)
    { return std::make_unique<CabPicker> (parts); };
    tools.easySetup = [] (const ToolBasics& basics)
    { return std::make_unique<CabEasySetupDlg> (&basics.skin); };
}
