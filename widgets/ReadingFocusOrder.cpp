#include "widgets/ReadingFocusOrder.h"

#include <algorithm>

namespace
{
// A viewport's viewed component sits inside the viewport's own holder.
juce::Viewport* viewportShowing (const juce::Component& viewed)
{
    auto* holder = viewed.getParentComponent();
    auto* viewport = holder != nullptr ? dynamic_cast<juce::Viewport*> (holder->getParentComponent()) : nullptr;
    return viewport != nullptr && viewport->getViewedComponent() == &viewed ? viewport : nullptr;
}
// The visible children, line by line from the top and each line from the
// left: a child whose top lies above the middle of a line's first child
// shares its line, so controls a pixel or two apart in height read as one row.
std::vector<juce::Component*> inReadingOrder (const juce::Component& parent)
{
    std::vector<juce::Component*> children;
    for (auto* child : parent.getChildren())
        if (child->isVisible())
            children.push_back (child);
    const auto byTop = [] (const juce::Component* a, const juce::Component* b)
    { return std::make_pair (a->getY(), a->getX()) < std::make_pair (b->getY(), b->getX()); };
    std::stable_sort (children.begin(), children.end(), byTop);

    for (auto line = children.begin(); line != children.end();)
    {
        const auto middle = (*line)->getBounds().getCentreY();
        const auto end = std::find_if (std::next (line), children.end(), [middle] (const juce::Component* c)
                                       { return c->getY() >= middle; });
        std::stable_sort (line, end, [] (const juce::Component* a, const juce::Component* b)
                          { return a->getX() < b->getX(); });
        line = end;
    }
    return children;
}
} // namespace

/** The framework asks it from whatever holds the focus: the answer is the
    order's, whichever component asks. */
class ReadingFocusOrder::Traverser : public juce::ComponentTraverser
{
public:
    explicit Traverser (ReadingFocusOrder& orderToFollow) : order (orderToFollow) {}

    juce::Component* getDefaultComponent (juce::Component*) override { return nullptr; }
    juce::Component* getNextComponent (juce::Component*) override { return order.stopAfterFocus (true); }
    juce::Component* getPreviousComponent (juce::Component*) override { return order.stopAfterFocus (false); }
    std::vector<juce::Component*> getAllComponents (juce::Component*) override { return order.getStops(); }

private:
    ReadingFocusOrder& order;
};

ReadingFocusOrder::ReadingFocusOrder (juce::Component& contentToOrder)
    : content (contentToOrder)
{
}

std::unique_ptr<juce::ComponentTraverser> ReadingFocusOrder::createTraverser()
{
    return std::make_unique<Traverser> (*this);
}

std::vector<juce::Component*> ReadingFocusOrder::getStops() const
{
    std::vector<juce::Component*> stops;
    collect (content, stops);
    return stops;
}

void ReadingFocusOrder::collect (juce::Component& parent, std::vector<juce::Component*>& stops) const
{
    for (auto* child : inReadingOrder (parent))
    {
        const auto stop = isStop (*child);
        if (stop)
            stops.push_back (child);
        // A knob or a fader holds its readout: the keys reach it through the control.
        if (! (stop && child->isKeyboardFocusContainer()))
            collect (*child, stops);
    }
}

bool ReadingFocusOrder::isStop (juce::Component& component) const
{
    return component.getWantsKeyboardFocus() && component.isShowing() && component.isEnabled()
           && takesClicks (component) && hasAreaInsideParents (component);
}

bool ReadingFocusOrder::takesClicks (const juce::Component& component) const
{
    // Inside a viewport the content it scrolls is asked, so a control
    // scrolled out of view still counts.
    auto* root = &content;
    for (auto* parent = component.getParentComponent(); parent != nullptr && parent != &content; parent = parent->getParentComponent())
        if (viewportShowing (*parent) != nullptr)
        {
            root = parent;
            break;
        }
    auto* hit = root->getComponentAt (root->getLocalPoint (&component, component.getLocalBounds().getCentre()));
    return hit == &component || component.isParentOf (hit);
}

bool ReadingFocusOrder::hasAreaInsideParents (const juce::Component& component) const
{
    auto area = component.getBounds();
    for (auto* parent = component.getParentComponent(); parent != nullptr && parent != &content; parent = parent->getParentComponent())
    {
        area = area.getIntersection (parent->getLocalBounds());
        // What lies outside a viewport's view is scrolled to, not cut off.
        if (area.isEmpty() || viewportShowing (*parent) != nullptr)
            return ! area.isEmpty();
        area += parent->getPosition();
    }
    return ! area.isEmpty();
}

juce::Component* ReadingFocusOrder::stopAfterFocus (bool forwards) const
{
    const auto stops = getStops();
    if (stops.empty())
        return nullptr;

    // The innermost stop that holds the focus: a readout's editor is its readout's.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    int current = -1;
    for (int i = 0; i < (int) stops.size(); ++i)
        if (focused != nullptr && (stops[(size_t) i] == focused || stops[(size_t) i]->isParentOf (focused)))
            current = i;

    const auto count = (int) stops.size();
    const auto next = current < 0 ? (forwards ? 0 : count - 1) : (current + (forwards ? 1 : count - 1)) % count;
    return stops[(size_t) next];
}

bool ReadingFocusOrder::move (bool forwards)
{
    auto* next = stopAfterFocus (forwards);
    if (next == nullptr)
        return false;
    scrollIntoView (*next);
    // The content asks this order for the next stop, and the stop hears that Tab brought it.
    content.moveKeyboardFocusToSibling (forwards);
    return true;
}

void ReadingFocusOrder::scrollIntoView (juce::Component& component)
{
    for (auto* viewed = component.getParentComponent(); viewed != nullptr; viewed = viewed->getParentComponent())
        if (auto* viewport = viewportShowing (*viewed))
        {
            const auto area = viewed->getLocalArea (&component, component.getLocalBounds());
            const auto view = viewport->getViewArea();
            // The least scroll that shows it, its top-left corner first when it is larger than the view.
            const auto shift = [] (int start, int end, int viewStart, int viewEnd)
            { return juce::jmin (start, viewStart + juce::jmax (0, end - viewEnd)); };
            viewport->setViewPosition (shift (area.getX(), area.getRight(), view.getX(), view.getRight()),
                                       shift (area.getY(), area.getBottom(), view.getY(), view.getBottom()));
            return;
        }
}
