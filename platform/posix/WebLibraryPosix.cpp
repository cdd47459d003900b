#include "platform/WebLibrary.h"

#include <dlfcn.h>

#include <initializer_list>

bool keepWebLibraryLoaded()
{
    // The names JUCE tries, in its order, so that the library held is the one
    // it opens.
    static const bool held = []
    {
        for (const auto* name : { "libcurl.so", "libcurl.so.4", "libcurl.so.3" })
            if (::dlopen (name, RTLD_LAZY | RTLD_NODELETE) != nullptr)
                return true;
        return false;
    }();
    return held;
}
