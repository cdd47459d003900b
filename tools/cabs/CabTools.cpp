#include "tools/cabs/CabTools.h"

#include "tools/cabs/CabEasySetupDlg.h"
#include "tools/cabs/CabPicker.h"

void installCabTools (ToolFactories& tools)
{
    tools.cabPicker = [] (CabPickerHost& host)
    { return std::make_unique<CabPicker> (host); };
    tools.easySetup = [] (ToolHost& host)
    { return std::make_unique<CabEasySetupDlg> (host.getSkinManager()); };
}
