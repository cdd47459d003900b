#include "app/TavrinApplication.h"

namespace
{
// Each tool of tools/ is installed here once it is built; until then the
// commands that open it stay disabled.
ToolFactories installedTools()
{
    return {};
}

class TavrinProgram : public TavrinApplication
{
public:
    TavrinProgram() : TavrinApplication (installedTools()) {}
};
} // namespace

START_JUCE_APPLICATION (TavrinProgram)
