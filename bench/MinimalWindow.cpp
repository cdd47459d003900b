#include <juce_gui_basics/juce_gui_basics.h>

// The floor of the start-up benchmark: the smallest program that puts a titled
// window of the main window's size on screen with the same framework build,
// and paints it.
namespace
{
class FilledContent : public juce::Component
{
public:
    FilledContent() { setSize (1026, 676); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};

class MinimalWindow : public juce::DocumentWindow
{
public:
    MinimalWindow() : juce::DocumentWindow ("Minimal Window", juce::Colours::darkgrey, juce::DocumentWindow::closeButton)
    {
        setContentOwned (new FilledContent(), true);
        centreWithSize (getWidth(), getHeight());
        setVisible (true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::quit(); }
};

class MinimalApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Minimal Window"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    void initialise (const juce::String&) override { window = std::make_unique<MinimalWindow>(); }
    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<MinimalWindow> window;
};
} // namespace

START_JUCE_APPLICATION (MinimalApplication)
