#include "app/shell/TavrinApplication.h"
#include "program/InstalledTools.h"

namespace
{
class TavrinProgram : public TavrinApplication
{
public:
    TavrinProgram() : TavrinApplication (installedTools()) {}
};
} // namespace

START_JUCE_APPLICATION (TavrinProgram)
