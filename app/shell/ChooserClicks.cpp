#include "app/shell/ChooserClicks.h"

#include <algorithm>

namespace
{
int doubleClickTimeMs()
{
    return juce::MouseEvent::getDoubleClickTimeout();
}
} // namespace

/** Lies over a chooser's list for the double-click time after its listing
    changed, and passes a press on to the row beneath as a single click. */
class ChooserClicks::Shield : public juce::Component,
                              private juce::Timer
{
public:
    explicit Shield (juce::Component& fileList)
        : list (fileList)
    {
    }

    void cover()
    {
        if (getParentComponent() != &list)
            list.addChildComponent (*this);
        setBounds (list.getLocalBounds());
        setVisible (true);
        toFront (false);
        startTimer (doubleClickTimeMs());
    }

private:
    void timerCallback() override
    {
        stopTimer();
        setVisible (false);
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        // Hidden first, so that the list, not the shield, is found beneath.
        setVisible (false);
        target = list.getComponentAt (list.getLocalPoint (this, e.position.toInt()));
        if (target != nullptr)
            target->mouseDown (e.getEventRelativeTo (target));
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (target != nullptr)
            target->mouseDrag (e.getEventRelativeTo (target));
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (target != nullptr)
            target->mouseUp (e.getEventRelativeTo (target));
        target = nullptr;
        stopTimer();
    }

    // Passed on as a single click: the pair it makes belongs to the old listing.
    void mouseDoubleClick (const juce::MouseEvent&) override {}

    juce::Component& list;
    juce::Component::SafePointer<juce::Component> target;
};

/** One chooser's browser: covers its list whenever its folder changes, and
    tells the owner when the window it is modal in is dismissed. The browser
    deletes its list first when it goes, so the list's end is the watch's. */
class ChooserClicks::Watch : private juce::FileBrowserListener,
                             private juce::ComponentListener
{
public:
    Watch (ChooserClicks& clicksOwner, juce::FileBrowserComponent& chooserBrowser)
        : owner (clicksOwner),
          browser (&chooserBrowser),
          list (dynamic_cast<juce::Component*> (chooserBrowser.getDisplayComponent()))
    {
        browser->addListener (this);
        if (list != nullptr)
        {
            list->addComponentListener (this);
            shield = std::make_unique<Shield> (*list);
        }
        auto* window = browser->getTopLevelComponent();
        if (window->isCurrentlyModal (false))
            juce::ModalComponentManager::getInstance()->attachCallback (window, juce::ModalCallbackFunction::create ([weakOwner = juce::WeakReference<ChooserClicks> (&owner)] (int)
                                                                                                                     {
                                                                                                                         if (weakOwner != nullptr)
                                                                                                                             weakOwner->chooserClosed(); }));
    }

    ~Watch() override { detach(); }

    bool watches (const juce::FileBrowserComponent& other) const { return browser == &other; }

private:
    void detach()
    {
        shield.reset();
        if (list != nullptr)
            list->removeComponentListener (this);
        if (browser != nullptr)
            browser->removeListener (this);
        list = nullptr;
        browser = nullptr;
    }

    void browserRootChanged (const juce::File&) override
    {
        if (shield != nullptr)
            shield->cover();
    }
    void selectionChanged() override {}
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override {}

    void componentBeingDeleted (juce::Component&) override
    {
        detach();
        owner.forget (*this);
    }

    ChooserClicks& owner;
    juce::FileBrowserComponent* browser;
    juce::Component* list;
    std::unique_ptr<Shield> shield;
};

/** While the presses of a series that closed a chooser may still come, the
    program's windows take no mouse presses; each takes them again as it did
    before. A window made meanwhile (a box the choice opened) is left alone. */
class ChooserClicks::Blocker : private juce::Timer
{
public:
    ~Blocker() override { restore(); }

    void blockFor (int milliseconds)
    {
        if (held.empty())
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
            {
                auto* window = desktop.getComponent (i);
                Held entry { window, false, false };
                window->getInterceptsMouseClicks (entry.clicks, entry.childClicks);
                window->setInterceptsMouseClicks (false, false);
                held.push_back (entry);
            }
        }
        startTimer (milliseconds);
    }

private:
    struct Held
    {
        juce::Component::SafePointer<juce::Component> window;
        bool clicks, childClicks;
    };

    void timerCallback() override
    {
        stopTimer();
        restore();
    }

    void restore()
    {
        for (auto& entry : held)
            if (entry.window != nullptr)
                entry.window->setInterceptsMouseClicks (entry.clicks, entry.childClicks);
        held.clear();
    }

    std::vector<Held> held;
};

ChooserClicks::ChooserClicks()
{
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

ChooserClicks::~ChooserClicks()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    watches.clear();
}

void ChooserClicks::mouseDown (const juce::MouseEvent& e)
{
    lastPressClicks = e.getNumberOfClicks();
    auto* browser = dynamic_cast<juce::FileBrowserComponent*> (e.eventComponent);
    if (browser == nullptr && e.eventComponent != nullptr)
        browser = e.eventComponent->findParentComponentOfClass<juce::FileBrowserComponent>();
    if (browser == nullptr)
        return;
    for (const auto& watch : watches)
        if (watch->watches (*browser))
            return;
    watches.push_back (std::make_unique<Watch> (*this, *browser));
}

void ChooserClicks::chooserClosed()
{
    // Only a series of clicks can have more on the way; a single click on
    // Open or Cancel lets the next click, however quick, go where it is aimed.
    if (lastPressClicks < 2)
        return;
    // The press's time comes from the display server's clock, which need not
    // agree with ours: what is left of the double-click time is taken as at
    // most the whole of it.
    const auto sinceLastPress = (juce::Time::getCurrentTime() - juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime()).inMilliseconds();
    const auto left = juce::jmin (doubleClickTimeMs(), doubleClickTimeMs() - (int) juce::jmax ((juce::int64) 0, sinceLastPress));
    if (left <= 0)
        return;
    if (blocker == nullptr)
        blocker = std::make_unique<Blocker>();
    blocker->blockFor (left);
}

void ChooserClicks::forget (Watch& watch)
{
    // Deleted after the browser's own listeners have been told.
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<ChooserClicks> (this), gone = &watch]
                                     {
                                         if (weakThis == nullptr)
                                             return;
                                         auto& all = weakThis->watches;
                                         all.erase (std::remove_if (all.begin(), all.end(), [gone] (const auto& w)
                                                                    { return w.get() == gone; }),
                                                    all.end()); });
}
