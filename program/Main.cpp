/*
 * Starts a JUCE application whose base class is constructed with the installed tool factories.
 */
#include "app/shell/TavrinApplication.h"
#include "program/InstalledTools.h"

namespace
{
class InstalledApplication : public TavrinApplication
{
public:
    InstalledApplication() : TavrinApplication (installedTools()) {}
};
} // namespace

START_JUCE_APPLICATION (InstalledApplication)
