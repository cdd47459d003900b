#include "app/boxes/WebPageLink.h"

#include "base/ThreadCheck.h"
#include "platform/WebBrowser.h"

namespace
{
// Long enough for the desktop's opener to find no browser, short enough for
// the user still to be waiting for the page.
constexpr int browserWaitMs = 5000;
} // namespace

void openWebPage (const juce::String& address)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    juce::Thread::launch ([address]
                          {
                              if (! openInWebBrowser (address, browserWaitMs))
                                  juce::MessageManager::callAsync ([address]
                                                                   { showNoBrowserBox (address); }); });
}

void showNoBrowserBox (const juce::String& address)
{
    auto* box = new juce::AlertWindow (noBrowserTitle, noBrowserText, juce::MessageBoxIconType::WarningIcon);
    box->addTextEditor ("address", address);
    if (auto* editor = box->getTextEditor ("address"))
    {
        editor->setReadOnly (true);
        editor->selectAll();
    }
    box->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    box->enterModalState (true, nullptr, true);
}
