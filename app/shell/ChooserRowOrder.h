#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** Every file chooser of the program lists its rows in the order the browser
    lists names (base/NameOrder.h): "\u00d6hm 4x12" beside "OHM upper", names in
    other scripts after Z. The framework's list sorts every name that does not
    start with an ASCII letter first, and offers no way to change that.

    So each chooser's list is covered, when its browser is first laid out, by a
    list of the same look showing the same entries in this order. A pick there
    is made in the framework's list by file, so the browser's own selection,
    file box and choosing logic, and every chooser helper watching it, stay the
    framework's; a change there (a new folder, a file typed into the box) shows
    here.

    While it exists it is the look-and-feel's file-browser hook. Message thread
    only. */
class ChooserRowOrder
{
public:
    ChooserRowOrder();
    ~ChooserRowOrder();

private:
    class SortedList;

    void cover (juce::FileBrowserComponent& browser, juce::DirectoryContentsDisplayComponent& list);
    void forget (SortedList& gone);

    std::vector<std::unique_ptr<SortedList>> lists;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ChooserRowOrder)
    JUCE_DECLARE_NON_COPYABLE (ChooserRowOrder)
};
