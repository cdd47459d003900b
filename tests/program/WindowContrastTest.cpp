// Every window the program opens, opened in this process as the program
// opens it (its commands, its buttons), with every text in it measured
// against what it is drawn on, the editable fields while they are edited,
// and no place in it where two controls would both take a click.

#include "app/boxes/LumaspanDialog.h"
#include "app/content/TavrinDialog.h"
#include "app/ground/CommandTables.h"
#include "app/shell/MainAppWindow.h"
#include "ir/core/IrFile.h"
#include "program/InstalledTools.h"
#include "tests/app/AppTestSupport.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/TextContrast.h"
#include "tools/rename/IRRenameDialog.h"
#include "widgets/ZEBEffectParam.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// The skin's legibility rule: enabled text at 4.5 : 1 at least; disabled
// text dimmed, but at 3 : 1 at least, so that it still reads.
constexpr double enabledMinimum = 4.5;
constexpr double disabledMinimum = 3.0;
// Long enough for a window's lists and fields to fill after it opens.
constexpr int settleMs = 400;
// Long enough for a drawer to slide open in a checking build on a busy machine.
constexpr int drawerSlideMs = 1500;

void forEachComponent (juce::Component& root, const std::function<void (juce::Component&)>& visit)
{
    for (auto* child : root.getChildren())
    {
        visit (*child);
        forEachComponent (*child, visit);
    }
}

/** The component that paints topmost at a point of the root: the last shown
    child whose bounds hold the point, followed down. */
juce::Component& paintedAt (juce::Component& root, juce::Point<int> point)
{
    auto* found = &root;
    for (bool deeper = true; deeper;)
    {
        deeper = false;
        const auto local = found->getLocalPoint (&root, point);
        for (int i = found->getNumChildComponents(); --i >= 0;)
            if (auto* child = found->getChildComponent (i); child->isVisible() && child->getBounds().contains (local))
            {
                found = child;
                deeper = true;
                break;
            }
    }
    return *found;
}

juce::String describe (juce::Component& component)
{
    juce::String text;
    if (auto* label = dynamic_cast<juce::Label*> (&component))
        text = label->getText();
    else if (auto* button = dynamic_cast<juce::Button*> (&component))
        text = button->getButtonText();
    else if (auto* editor = dynamic_cast<juce::TextEditor*> (&component))
        text = editor->getText();
    const auto parent = component.getParentComponent() != nullptr ? component.getParentComponent()->getName() : juce::String();
    return "\"" + component.getName() + "\" (in \"" + parent + "\", " + typeid (component).name() + ") \"" + text + "\"";
}

/** The faults found in the windows, each told once. */
class Findings
{
public:
    void checkWindow (juce::Component& window)
    {
        checkText (window);
        checkEditedFields (window);
        checkHitAreas (window);
    }

    const juce::StringArray& getFaults() const { return faults; }
    int getGlyphsMeasured() const { return glyphsMeasured; }

private:
    void add (const juce::String& fault)
    {
        if (told.insert (fault).second)
            faults.add (fault);
    }

    void checkText (juce::Component& window)
    {
        for (const auto& glyph : TextContrast::glyphsDrawnBy (window))
        {
            if (! glyph.seen)
                continue;
            ++glyphsMeasured;
            auto& painter = paintedAt (window, glyph.area.getCentre());
            const bool enabled = painter.isEnabled();
            const auto minimum = enabled ? enabledMinimum : disabledMinimum;
            if (glyph.contrast() < minimum)
                add (window.getName() + ": " + describe (painter) + (enabled ? "" : " (disabled)") + " text " + glyph.colour.toDisplayString (true)
                     + " on " + glyph.background.toDisplayString (true) + " reads at " + juce::String (glyph.contrast(), 2) + " : 1, below "
                     + juce::String (minimum, 1));
        }
    }

    // A field shows its editor only while it is edited: each is edited in
    // turn, with a name typed in, and measured so.
    void checkEditedFields (juce::Component& window)
    {
        std::vector<juce::Component::SafePointer<juce::Label>> fields;
        std::vector<juce::Component::SafePointer<juce::TextEditor>> emptyBoxes;
        forEachComponent (window, [&] (juce::Component& c)
                          {
                              if (! c.isShowing() || ! c.isEnabled())
                                  return;
                              if (auto* label = dynamic_cast<juce::Label*> (&c); label != nullptr && label->isEditable())
                                  fields.emplace_back (label);
                              if (auto* box = dynamic_cast<juce::TextEditor*> (&c); box != nullptr && box->isEmpty() && ! box->isReadOnly())
                                  emptyBoxes.emplace_back (box); });

        for (auto& field : fields)
        {
            if (field == nullptr)
                continue;
            field->showEditor();
            if (auto* editor = field->getCurrentTextEditor())
            {
                editor->setText ("Typed Name 12", false);
                checkText (window);
            }
            if (field != nullptr)
                field->hideEditor (true);
        }
        for (auto& box : emptyBoxes)
        {
            if (box == nullptr)
                continue;
            box->setText ("Typed text 12", false);
            checkText (window);
            box->setText ({}, false);
        }
    }

    // No point of the window is a place where two controls would both take
    // the click: the one drawn on top gets it, whichever the user aimed at.
    void checkHitAreas (juce::Component& window)
    {
        std::vector<juce::Component*> controls;
        forEachComponent (window, [&] (juce::Component& c)
                          {
                              if (c.isShowing() && isControl (c))
                                  controls.push_back (&c); });

        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
            {
                auto& a = *controls[i];
                auto& b = *controls[j];
                if (a.isParentOf (&b) || b.isParentOf (&a))
                    continue;
                const auto shared = window.getLocalArea (&a, a.getLocalBounds()).getIntersection (window.getLocalArea (&b, b.getLocalBounds()));
                int overlap = 0;
                juce::Point<int> first;
                for (int y = shared.getY(); y < shared.getBottom(); ++y)
                    for (int x = shared.getX(); x < shared.getRight(); ++x)
                        if (takesClickAt (window, a, { x, y }) && takesClickAt (window, b, { x, y }) && overlap++ == 0)
                            first = { x, y };
                if (overlap > 0)
                    add (window.getName() + ": " + describe (a) + " at " + window.getLocalArea (&a, a.getLocalBounds()).toString() + " and " + describe (b) + " at "
                         + window.getLocalArea (&b, b.getLocalBounds()).toString() + " both take clicks on " + juce::String (overlap) + " px, first at "
                         + first.toString());
            }
    }

    // What a user clicks to act: buttons, knobs, sliders, boxes, fields, lists.
    static bool isControl (juce::Component& c)
    {
        bool clicksOnThis = false, clicksOnChildren = false;
        c.getInterceptsMouseClicks (clicksOnThis, clicksOnChildren);
        if (! clicksOnThis)
            return false;
        if (auto* label = dynamic_cast<juce::Label*> (&c))
            return label->isEditable();
        return dynamic_cast<juce::Button*> (&c) != nullptr || dynamic_cast<juce::Slider*> (&c) != nullptr || dynamic_cast<juce::ComboBox*> (&c) != nullptr
               || dynamic_cast<juce::TextEditor*> (&c) != nullptr || dynamic_cast<juce::ScrollBar*> (&c) != nullptr || dynamic_cast<juce::ListBox*> (&c) != nullptr
               || dynamic_cast<ZEBEffectParam*> (&c) != nullptr;
    }

    // Whether a click at a point of the window would reach the control, were
    // nothing drawn over it: inside it and each of its parents, and each of
    // them taking it there, as the framework finds the clicked component.
    static bool takesClickAt (juce::Component& window, juce::Component& control, juce::Point<int> point)
    {
        for (auto* c = &control; c != &window && c != nullptr; c = c->getParentComponent())
        {
            const auto local = c->getLocalPoint (&window, point);
            if (! c->getLocalBounds().contains (local) || ! c->hitTest (local.x, local.y))
                return false;
        }
        return true;
    }

    std::set<juce::String> told;
    juce::StringArray faults;
    int glyphsMeasured = 0;
};

std::set<juce::Component*> shownWindows()
{
    std::set<juce::Component*> shown;
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* window = juce::Desktop::getInstance().getComponent (i); window->isShowing())
            shown.insert (window);
    return shown;
}

void close (juce::Component& window)
{
    if (dynamic_cast<juce::ResizableWindow*> (&window) == nullptr && dynamic_cast<juce::AlertWindow*> (&window) == nullptr)
        juce::PopupMenu::dismissAllActiveMenus();
    else if (window.isCurrentlyModal (false))
        window.exitModalState (0);
    else if (auto* document = dynamic_cast<juce::DocumentWindow*> (&window))
        document->closeButtonPressed();
}

/** The main window with every tool installed, in a home of its own. */
class ProgramInProcess
{
public:
    ProgramInProcess()
    {
        runMessagesUntil ([this]
                          { return window->isShowing() && window->getName() == "New Session" && window->getAlpha() == 1.0f; },
                          3000);
    }

    MainAppWindow& getWindow() { return *window; }
    TavrinDialog& getContent() { return *contentOf<TavrinDialog> (*window); }

    /** Opens what `open` opens (which may run a modal loop until the window
        closes), checks each window it opens, nested ones first, and closes it. */
    void openAndCheck (const juce::String& what, const std::function<void()>& open, Findings& findings, const std::function<void (juce::Component&)>& prepare = {})
    {
        SCOPED_TRACE (what.toStdString());
        const auto before = shownWindows();
        std::vector<juce::Component*> handled;
        std::unique_ptr<juce::Timer> poll (new LambdaTimer ([&, shownSince = juce::uint32 (0)]() mutable
                                                            {
                                                                for (auto* w : shownWindows())
                                                                {
                                                                    if (before.count (w) != 0 || std::find (handled.begin(), handled.end(), w) != handled.end())
                                                                        continue;
                                                                    // Measured as it stands once faded in.
                                                                    if (w->getAlpha() < 1.0f)
                                                                        return;
                                                                    if (shownSince == 0)
                                                                        shownSince = juce::Time::getMillisecondCounter();
                                                                    if (juce::Time::getMillisecondCounter() - shownSince < (juce::uint32) settleMs)
                                                                        return;
                                                                    shownSince = 0;
                                                                    handled.push_back (w);
                                                                    if (prepare != nullptr)
                                                                        prepare (*w);
                                                                    findings.checkWindow (*w);
                                                                    close (*w);
                                                                    return;
                                                                } }));
        poll->startTimer (50);
        open();
        runMessagesUntil ([&]
                          { return ! handled.empty() && shownWindows() == before; },
                          5000);
        poll.reset();
        EXPECT_FALSE (handled.empty()) << what << " opened no window";
        EXPECT_TRUE (shownWindows() == before) << what << " left a window open";
    }

    void invoke (int commandId) { firstCommandTarget (*getContent().getCommandManager()).invokeCommand (commandId); }

private:
    struct LambdaTimer : juce::Timer
    {
        explicit LambdaTimer (std::function<void()> f) : tick (std::move (f)) {}
        void timerCallback() override { tick(); }
        std::function<void()> tick;
    };

    DeviceIOCleanup deviceIO;
    ScopedTestHome home;
    std::unique_ptr<MainAppWindow> window = std::make_unique<MainAppWindow> ("Quarvel Audio Systems - Tavrin 3", installedTools());
};

juce::Button* buttonNamed (juce::Component& root, const juce::String& name)
{
    juce::Button* found = nullptr;
    forEachComponent (root, [&] (juce::Component& c)
                      {
                          if (found == nullptr && c.getName() == name)
                              found = dynamic_cast<juce::Button*> (&c); });
    return found;
}
} // namespace

TEST (WindowContrast, EveryTextInEveryWindowReads)
{
    ProgramInProcess program;
    Findings findings;
    auto& content = program.getContent();

    // The main window in each of its views.
    for (bool mixer : { true, false })
    {
        content.showMixerView (mixer);
        runMessagesUntil ([]
                          { return false; },
                          settleMs);
        findings.checkWindow (program.getWindow());
    }
    // The mixer with the first slot's drawers open, once they have slid open.
    content.showMixerView (true);
    auto* drawer = buttonNamed (content, "toolsButtonClosed");
    ASSERT_NE (drawer, nullptr);
    drawer->triggerClick();
    runMessagesUntil ([]
                      { return false; },
                      drawerSlideMs);
    findings.checkWindow (program.getWindow());

    // Tools, Settings and Help, the boxes some commands show and a chooser.
    using namespace CommandIds;
    const std::pair<int, const char*> commands[] = {
        { wav2Syx, "Wav2Syx" },
        { ir2Syx, "IR2Syx" },
        { irPhaseInvert, "IR Phase Invert" },
        { refIRBatch, "Ref IR Batch" },
        { rawSyx2IR, "RawSyx2IR" },
        { ir2RawData, "IR2RawData" },
        { irCapture, "IR Capture" },
        { copyFilenameToIRName, "Copy Filename to IR Name" },
        { irSearchPaths, "IR Search Paths" },
        { audioSettings, "Audio Settings" },
        { releaseNotes, "Release Notes" },
        { about, "About" },
        { toolsNotice, "the tools notice" },
        { connectVortanIII, "the box of a unit not found" },
        { irImportFirst, "slot 1's chooser" },
    };
    for (auto [command, what] : commands)
        program.openAndCheck (
            what, [&program, command = command]
            { program.invoke (command); },
            findings);

    // IR Rename's name field takes typing once an IR is loaded.
    juce::TemporaryFile irFile (".ir");
    std::vector<double> samples ((size_t) irFileSampleCount, 0.0);
    samples[0] = 1.0;
    ASSERT_TRUE (writeIrFile (irFile.getFile().getFullPathName(), "Old Name", samples.data(), false));
    program.openAndCheck (
        "IR Rename", [&program]
        { program.invoke (irRename); },
        findings,
        [&irFile] (juce::Component& window)
        {
            forEachComponent (window, [&irFile] (juce::Component& c)
                              {
                                  if (auto* rename = dynamic_cast<IRRenameDialog*> (&c))
                                      rename->loadAndShow (irFile.getFile()); });
        });

    program.openAndCheck (
        "the Lumaspan box", [&content]
        { LumaspanDialog box (content.getSkinManager()); },
        findings);
    if (auto* help = buttonNamed (content, "liveModeHelp"))
        program.openAndCheck (
            "Live Mode's help", [help]
            { help->triggerClick(); },
            findings);
    for (int menu = 0; menu < 5; ++menu)
        program.openAndCheck (
            "menu " + juce::String (menu), [&content, menu]
            { findChildComponent<juce::MenuBarComponent> (content)->showMenu (menu); },
            findings);

    EXPECT_TRUE (findings.getFaults().isEmpty()) << findings.getFaults().joinIntoString ("\n");
    EXPECT_GT (findings.getGlyphsMeasured(), 1000) << "the windows' texts were measured";
}
