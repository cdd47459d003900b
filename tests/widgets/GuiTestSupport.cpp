/*
 * Starts the window system once for the whole test program and gives the tests helpers to run the
 * message loop, click, hold modifier keys and read a progress bar. The environment registers
 * itself while the program loads, so a test needs no set-up call of its own.
 */
#include "tests/widgets/GuiTestSupport.h"

#include "tests/support/DispatchMessages.h"
#include "tests/widgets/BareXServer.h"

#include <gtest/gtest.h>

namespace
{
// The framework's message manager and window system, for every test of the file set.
class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The server is made before the framework and destroyed after it, so the framework never
        // runs without it.
        server = std::make_unique<BareXServer>();
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    void TearDown() override
    {
        initialiser.reset();
        server.reset();
    }

private:
    std::unique_ptr<BareXServer> server;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

// The test library owns the environment from here on and deletes it.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new GuiEnvironment());
} // namespace

bool runMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! condition())
    {
        // The unsigned difference stays right when the millisecond counter wraps round to 0.
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32) timeoutMs)
            return condition();
        dispatchMessagesFor (2);
    }
    return true;
}

double filledShare (juce::Component& bar)
{
    const auto image = bar.createComponentSnapshot (bar.getLocalBounds());
    const int y = image.getHeight() / 2;
    int filled = 0;
    for (int x = 0; x < image.getWidth(); ++x)
        filled += image.getPixelAt (x, y).getRed() > 0xC0 ? 1 : 0;
    return filled / (double) image.getWidth();
}

HeldModifierKeys::HeldModifierKeys (int flags)
    : previous (juce::ModifierKeys::currentModifiers)
{
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags);
}

HeldModifierKeys::~HeldModifierKeys()
{
    juce::ModifierKeys::currentModifiers = previous;
}

bool clickThroughPeer (juce::Component& target)
{
    auto* peer = target.getPeer();
    if (peer == nullptr)
        return false;
    // The peer takes positions relative to its own top component, not to the target.
    const auto position = peer->getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    const auto time = juce::Time::currentTimeMillis();
    using Source = juce::MouseInputSource;
    peer->handleMouseEvent (Source::InputSourceType::mouse, position, juce::ModifierKeys::leftButtonModifier, Source::defaultPressure, Source::defaultOrientation, time);
    // No button in the modifiers makes this the release, stamped 20 ms after the press.
    peer->handleMouseEvent (Source::InputSourceType::mouse, position, {}, Source::defaultPressure, Source::defaultOrientation, time + 20);
    return true;
}
