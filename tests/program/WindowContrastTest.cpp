// Every window the program opens, opened in this process as the program
// opens it (its commands, its buttons), with every text in it measured
// against what it is drawn on, the editable fields while they are edited,
// texts and list rows selected, each menu item highlighted, and no place in
// it where two controls would both take a click.

#include "app/boxes/ImportNotification.h"
#include "app/boxes/LumaspanDialog.h"
#include "app/boxes/WebPageLink.h"
#include "app/content/TavrinDialog.h"
#include "app/contracts/ToolPanels.h"
#include "app/export/SaveExportDialog.h"
#include "app/ground/CommandTables.h"
#include "app/ground/SessionDocumentTexts.h"
#include "app/mixer/TavrinSlotComponent.h"
#include "app/shell/MainAppWindow.h"
#include "ir/core/IRMetadata.h"
#include "ir/core/IrFile.h"
#include "ir/engine/SessionFile.h"
#include "program/InstalledTools.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ChooserDriver.h"
#include "tests/support/EmulatedConnection.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/TextContrast.h"
#include "tools/batch/BatchEndBox.h"
#include "tools/cabs/CabEasySetupDlg.h"
#include "tools/cabs/CabListContent.h"
#include "tools/rename/IRRenameDialog.h"
#include "widgets/ZEBEffectParam.h"
#include "widgets/ZEBOverlay.h"
#include "widgets/list/ZebScrollableListCtrl.h"

#include <gtest/gtest.h>

#include <map>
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
// A unit with four scratch pads; a link comes and goes in a few seconds, or
// several times that in a sanitizer build on a loaded machine.
constexpr int linkedModel = 8;
constexpr int linkWaitMs = 30000;

void forEachComponent (juce::Component& root, const std::function<void (juce::Component&)>& visit)
{
    for (auto* child : root.getChildren())
    {
        visit (*child);
        forEachComponent (*child, visit);
    }
}

/** A panel that only dims what lies under it, as an inactive strip's is. */
bool isDimmingPanel (juce::Component& c)
{
    auto* overlay = dynamic_cast<ZEBOverlay*> (&c);
    return overlay != nullptr && overlay->getOverlayText().isEmpty();
}

/** The component that paints topmost at a point of the root, a dimming panel
    aside: the last shown child whose bounds hold the point, followed down. */
juce::Component& paintedAt (juce::Component& root, juce::Point<int> point)
{
    auto* found = &root;
    for (bool deeper = true; deeper;)
    {
        deeper = false;
        const auto local = found->getLocalPoint (&root, point);
        for (int i = found->getNumChildComponents(); --i >= 0;)
            if (auto* child = found->getChildComponent (i); child->isVisible() && ! isDimmingPanel (*child) && child->getBounds().contains (local))
            {
                found = child;
                deeper = true;
                break;
            }
    }
    return *found;
}

/** The places of the root's shown dimming panels. */
juce::RectangleList<int> dimmedAreas (juce::Component& root)
{
    juce::RectangleList<int> areas;
    forEachComponent (root, [&] (juce::Component& c)
                      {
                          if (c.isShowing() && isDimmingPanel (c))
                              areas.add (root.getLocalArea (&c, c.getLocalBounds())); });
    return areas;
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
    explicit Findings (std::vector<TextContrast::WordsInImage> picturesWithWords) : pictures (std::move (picturesWithWords)) {}

    void checkWindow (juce::Component& window)
    {
        checkTextIn (window, {});
        if (isPopupMenu (window))
            checkHighlightedItems (window);
        checkHitAreas (window);
    }

    /** Checks a panel opened over the whole window and dimming the rest of
        it: the texts within the panel's shown parts as the window shows them,
        and the panel's own controls, the only ones that take clicks then. */
    void checkPanelOver (juce::Component& window, juce::Component& panel)
    {
        juce::Rectangle<int> parts;
        for (auto* part : panel.getChildren())
            if (part->isVisible() && part->getBounds() != panel.getLocalBounds())
                parts = parts.getUnion (window.getLocalArea (part, part->getLocalBounds()));
        checkTextIn (window, parts);
        checkHitAreas (panel);
    }

    /** Checks the texts within an area of the window (all of them when it is
        empty), its edited fields, selected texts and selected rows among them. */
    void checkTextIn (juce::Component& window, juce::Rectangle<int> area)
    {
        checkText (window, area);
        checkEditedFields (window, area);
        checkSelectedText (window, area);
        checkSelectedRows (window, area);
    }

    /** Checks the texts shown within an area of the window, as they stand. */
    void checkText (juce::Component& window, juce::Rectangle<int> area = {})
    {
        const auto dimmed = dimmedAreas (window);
        for (const auto& text : TextContrast::textsShownBy (window, pictures))
        {
            if (! area.isEmpty() && ! area.contains (text.area.getCentre()))
                continue;
            ++textsMeasured;
            auto& painter = paintedAt (window, text.area.getCentre());
            // Text under a dimming panel is dimmed as a disabled control's is.
            const bool enabled = painter.isEnabled() && ! dimmed.containsPoint (text.area.getCentre());
            const auto minimum = enabled ? enabledMinimum : disabledMinimum;
            if (text.picture.isNotEmpty())
                ++picturesMeasured;
            if (text.contrast < minimum)
                addGlyph (window.getName() + ": " + (text.picture.isEmpty() ? describe (painter) : "the words in " + text.picture) + (enabled ? "" : " (disabled)")
                              + " text " + text.colour.toDisplayString (true) + " on " + text.background.toDisplayString (true) + " reads at "
                              + juce::String (text.contrast, 2) + " : 1, below " + juce::String (minimum, 1),
                          text.area);
        }
    }

    juce::StringArray getFaults() const
    {
        juce::StringArray told;
        for (const auto& fault : faults)
            if (const auto text = unread.find (fault); text != unread.end())
                told.add (fault + ", " + juce::String (text->second.glyphs) + " glyphs, the first at " + text->second.first.toString());
            else
                told.add (fault);
        return told;
    }
    int getTextsMeasured() const { return textsMeasured; }
    int getPicturesMeasured() const { return picturesMeasured; }

private:
    void add (const juce::String& fault)
    {
        if (told.insert (fault).second)
            faults.add (fault);
    }

    // A text that does not read is told once, with where its first glyph is
    // and how many of its glyphs do not read.
    void addGlyph (const juce::String& fault, juce::Rectangle<int> area)
    {
        auto [found, isNew] = unread.try_emplace (fault, UnreadText { area, 0 });
        if (isNew)
            add (fault);
        ++found->second.glyphs;
    }

    // A field shows its editor only while it is edited: each is edited in
    // turn, with a name typed in, and measured so.
    void checkEditedFields (juce::Component& window, juce::Rectangle<int> area)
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
                checkTyped (window, area, *editor, "Typed Name 12");
            if (field != nullptr)
                field->hideEditor (true);
        }
        for (auto& box : emptyBoxes)
        {
            if (box == nullptr)
                continue;
            checkTyped (window, area, *box, "Typed text 12");
            box->setText ({}, false);
        }
    }

    // Typed text is read as it stands and selected, as a double-click or
    // Ctrl+A leaves it.
    void checkTyped (juce::Component& window, juce::Rectangle<int> area, juce::TextEditor& editor, const juce::String& typed)
    {
        editor.setText (typed, false);
        checkText (window, area);
        editor.selectAll();
        checkText (window, area);
    }

    // The text a box holds already (an address to copy, a path) is read
    // selected too, and left selected as it was.
    void checkSelectedText (juce::Component& window, juce::Rectangle<int> area)
    {
        std::vector<juce::Component::SafePointer<juce::TextEditor>> boxes;
        forEachComponent (window, [&] (juce::Component& c)
                          {
                              if (auto* box = dynamic_cast<juce::TextEditor*> (&c); box != nullptr && c.isShowing() && c.isEnabled() && ! box->isEmpty())
                                  boxes.emplace_back (box); });
        for (auto& box : boxes)
        {
            const auto selected = box->getHighlightedRegion();
            box->selectAll();
            checkText (window, area);
            if (box != nullptr)
                box->setHighlightedRegion (selected);
        }
    }

    // A list with no row selected is read with its first row selected, then
    // left as it was.
    void checkSelectedRows (juce::Component& window, juce::Rectangle<int> area)
    {
        std::vector<juce::Component::SafePointer<ZebScrollableListCtrl>> lists;
        forEachComponent (window, [&] (juce::Component& c)
                          {
                              if (auto* list = dynamic_cast<ZebScrollableListCtrl*> (&c); list != nullptr && c.isShowing() && list->getNumCells() > 0 && list->getNumSelectedCells() == 0)
                                  lists.emplace_back (list); });
        for (auto& list : lists)
        {
            list->setCellSelected (0, true, true, false);
            checkText (window, area);
            if (list != nullptr)
                list->setCellSelected (0, false, false, false);
        }
    }

    // The framework's menu window is private to it: it is known by its class's name.
    static bool isPopupMenu (juce::Component& window) { return juce::String (typeid (window).name()).contains ("MenuWindow"); }

    // A menu is read with each item it can choose highlighted in turn, as the
    // arrow keys take the highlight down it.
    void checkHighlightedItems (juce::Component& menu)
    {
        for (int item = 0; item < menu.getNumChildComponents(); ++item)
        {
            menu.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            checkText (menu);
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

    std::vector<TextContrast::WordsInImage> pictures;
    struct UnreadText
    {
        juce::Rectangle<int> first;
        int glyphs;
    };

    std::set<juce::String> told;
    juce::StringArray faults;
    std::map<juce::String, UnreadText> unread;
    int textsMeasured = 0, picturesMeasured = 0;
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
                          { return getWindow().isShowing() && getWindow().getName() == "New Session" && getWindow().getAlpha() == 1.0f; },
                          3000);
    }

    MainAppWindow& getWindow() { return assembled->window; }
    TavrinDialog& getContent() { return assembled->content(); }
    TavrinProgram& getProgram() { return assembled->program; }

    /** Opens what `open` opens, checks each window it opens, nested ones
        first, and closes it, unless `answer` answers it (choosing a file,
        taking a question) and says so. */
    void openAndCheck (const juce::String& what,
                       const std::function<void()>& open,
                       Findings& findings,
                       const std::function<void (juce::Component&)>& prepare = {},
                       const std::function<bool (juce::Component&)>& answer = {})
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
                                                                    if (answer == nullptr || ! answer (*w))
                                                                        close (*w);
                                                                    return;
                                                                } }));
        poll->startTimer (50);
        open();
        runMessagesUntil ([&]
                          { return ! handled.empty() && shownWindows() == before; },
                          10000);
        poll.reset();
        EXPECT_FALSE (handled.empty()) << what << " opened no window";
        EXPECT_TRUE (shownWindows() == before) << what << " left a window open";
    }

    /** Opens a window by its command, then the menu that a control in it
        (the one `control` finds) opens when clicked, checks both and closes them. */
    void openAndCheckMenuIn (const juce::String& what, int command, const std::function<juce::Component*(juce::Component&)>& control, Findings& findings)
    {
        juce::Component::SafePointer<juce::Component> window;
        bool menuShown = false;
        openAndCheck (
            what, [this, command]
            { invoke (command); },
            findings,
            {},
            [&window, &control, &menuShown] (juce::Component& shown)
            {
                if (window == nullptr)
                {
                    auto* clicked = control (shown);
                    if (clicked == nullptr)
                        return false;
                    window = &shown;
                    juce::MessageManager::callAsync ([target = juce::Component::SafePointer<juce::Component> (clicked)]
                                                     {
                                                         if (target != nullptr)
                                                             clickThroughPeer (*target); });
                    return true;
                }
                if (&shown == window.getComponent())
                    return false;
                menuShown = true;
                close (shown);
                juce::MessageManager::callAsync ([window]
                                                 {
                                                     if (window != nullptr)
                                                         close (*window); });
                return true;
            });
        EXPECT_TRUE (menuShown) << what << " showed no menu";
    }

    void invoke (int commandId) { assembled->commands.invokeCommand (commandId); }
    /** Files as LOAD's chooser gives them, imported from the slot on. */
    void importChosen (const juce::Array<juce::File>& files, int firstSlot) { assembled->program.getImporter().importChosen (files, firstSlot); }

    /** The selector's slot, its index from 0. */
    TavrinSlotComponent& slot (int index)
    {
        TavrinSlotComponent* found = nullptr;
        forEachComponent (getContent(), [&] (juce::Component& c)
                          {
                              if (auto* s = dynamic_cast<TavrinSlotComponent*> (&c); s != nullptr && s->getSlotIndex() == index)
                                  found = s; });
        jassert (found != nullptr);
        return *found;
    }

    juce::File getHome() const { return home.getHome(); }

private:
    struct LambdaTimer : juce::Timer
    {
        explicit LambdaTimer (std::function<void()> f) : tick (std::move (f)) {}
        void timerCallback() override { tick(); }
        std::function<void()> tick;
    };

    ScopedTestHome home;
    std::unique_ptr<AssembledProgram> assembled = std::make_unique<AssembledProgram> (installedTools());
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

/** The cab picker's list where it shows, or null. */
CabListContent* shownCabList()
{
    CabListContent* shown = nullptr;
    for (auto* window : shownWindows())
        forEachComponent (*window, [&shown] (juce::Component& c)
                          {
                              if (auto* list = dynamic_cast<CabListContent*> (&c); list != nullptr && list->isShowing())
                                  shown = list; });
    return shown;
}

/** Chooses a file in the program's chooser, by its path typed and Return. */
bool chooseIn (juce::Component& window, const juce::File& file)
{
    auto* chooser = dynamic_cast<ChooserWindow*> (&window);
    if (chooser == nullptr)
        return false;
    typeAndReturn (*chooser, file.getFullPathName());
    return true;
}

bool writeWav (const juce::File& file, int channels)
{
    juce::AudioBuffer<float> tone (channels, 2400);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (channel, i, 0.5f * std::pow (0.99f, (float) i));
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, (unsigned) channels, 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    return writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
}

/** The IRs and the session the windows are filled from: a mono and a stereo
    WAV, a file that is no IR, an .irx file with every metadata field
    filled, and a session whose one IR is gone. */
struct Fixtures
{
    explicit Fixtures (const juce::File& home) : folder (home.getChildFile ("IRs with rather long names"))
    {
        folder.createDirectory();
        std::vector<double> samples ((size_t) irFileSampleCount, 0.0);
        for (size_t i = 0; i < 64; ++i)
            samples[i] = std::pow (0.9, (double) i);
        juce::StringArray texts;
        for (int id = 0; id < IRMetadata::numFields; ++id)
            texts.add ("Field " + juce::String (id) + " of a captured cab");
        ok = writeWav (stereo, 2) && notAnIR.replaceWithText ("no samples here") && writeIrxFile (captured.getFullPathName(), "Captured 4x12 Greenback Cab SM57", samples.data(), false, texts).wasOk();

        SessionFile::Content session;
        SessionFile::Slot slot;
        slot.number = 0;
        slot.parameters.path = folder.getChildFile ("gone cab.wav").getFullPathName();
        slot.parameters.lowCut = SlotParameters::lowCutOffHz;
        slot.parameters.highCut = SlotParameters::highCutOffHz;
        session.slots.push_back (slot);
        ok = ok && SessionFile::write (lostSession, session);
    }

    juce::File folder;
    juce::File stereo = folder.getChildFile ("Stereo room pair, far and near.wav");
    juce::File notAnIR = folder.getChildFile ("Notes about the cab.wav");
    juce::File captured = folder.getChildFile ("Captured 4x12.irx");
    juce::File lostSession = folder.getChildFile ("Lost IR.cls");
    bool ok = false;
};
} // namespace

TEST (WindowContrast, EveryTextInEveryWindowReads)
{
    ProgramInProcess program;
    auto& content = program.getContent();
    auto& parts = program.getProgram();
    auto& selectMix = parts.getSelectMix();
    Findings findings (TextContrast::wordsInSkin (parts.getSkinManager()));

    // The main window in each of its views.
    for (bool mixer : { true, false })
    {
        selectMix.showMixerView (mixer);
        runMessagesUntil ([]
                          { return false; },
                          settleMs);
        findings.checkWindow (program.getWindow());
    }
    // The mixer with the first slot's drawers open, once they have slid open.
    selectMix.showMixerView (true);
    auto* drawer = buttonNamed (content, "toolsButtonClosed");
    ASSERT_NE (drawer, nullptr);
    drawer->triggerClick();
    runMessagesUntil ([]
                      { return false; },
                      drawerSlideMs);
    findings.checkWindow (program.getWindow());

    // The mix name's prompt says what to type: dimmed while the field waits
    // for a mix, it is still read as enabled text is.
    auto* mixName = findChildComponent<juce::Label> (content, "mixedIrNameLabel");
    ASSERT_NE (mixName, nullptr);
    ASSERT_EQ (mixName->getText(), SaveExportDialog::mixNamePrompt);
    ASSERT_FALSE (mixName->isEnabled());
    const auto prompt = TextContrast::textsShownBy (*mixName);
    EXPECT_FALSE (prompt.empty());
    for (const auto& text : prompt)
        EXPECT_GE (text.contrast, enabledMinimum) << "the mix name's prompt, " << text.colour.toDisplayString (true) << " on " << text.background.toDisplayString (true);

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

    // A slot's import: the notice of a file that is no IR, the channel
    // chooser of a stereo WAV; the metadata editor of a loaded .irx file.
    const Fixtures files (program.getHome());
    ASSERT_TRUE (files.ok);
    program.openAndCheck (
        "the import notice", [&program, &files]
        { program.importChosen ({ files.notAnIR }, 0); },
        findings);
    program.openAndCheck (
        "the stereo channel chooser", [&program, &files]
        { program.importChosen ({ files.stereo }, 0); },
        findings);
    program.importChosen ({ files.captured }, 1);
    ASSERT_TRUE (runMessagesUntil ([&program]
                                   { return program.slot (1).isLoaded(); },
                                   5000));
    runMessagesUntil ([]
                      { return false; },
                      settleMs);
    program.openAndCheck (
        "IR Metadata", [&program]
        { clickThroughPeer (*findChildComponent<juce::Component> (program.slot (1), "Metadata")); },
        findings);
    // The slot's drawer opened while the browser is up, then beside the mixer
    // with its smoothing knob dimmed while the mode is None, and the
    // processing-mode menu in it.
    selectMix.showMixerView (false);
    selectMix.showSlotTools (1, true);
    for (bool mixer : { false, true })
    {
        selectMix.showMixerView (mixer);
        runMessagesUntil ([]
                          { return false; },
                          drawerSlideMs);
        findings.checkWindow (program.getWindow());
    }
    program.openAndCheck (
        "the processing-mode menu", [&program]
        { clickThroughPeer (*findChildComponent<juce::Component> (program.slot (1), "processingModeDropdownLabel")); },
        findings);

    // The save-and-export panel's chooser, with a mix to save.
    auto* saveMix = findChildComponent<juce::Component> (content, "saveAsFile");
    ASSERT_NE (saveMix, nullptr);
    ASSERT_TRUE (runMessagesUntil ([saveMix]
                                   { return saveMix->isEnabled(); },
                                   5000))
        << "no mix to save";
    program.openAndCheck (
        "Save Mix to File", [saveMix]
        { clickThroughPeer (*saveMix); },
        findings);

    // IR Capture's device menu, opened from its device label, and the menu of
    // Audio Settings' first box.
    program.openAndCheckMenuIn (
        "IR Capture's device menu", irCapture, [] (juce::Component& window) -> juce::Component*
        {
                                    auto* capture = findChildComponent<CapturePanel> (window);
                                    return capture != nullptr ? capture->getDeviceLabel() : nullptr; },
        findings);
    program.openAndCheckMenuIn (
        "the menu of Audio Settings", audioSettings, [] (juce::Component& window) -> juce::Component*
        {
                                    juce::Component* box = nullptr;
                                    forEachComponent (window, [&box] (juce::Component& c)
                                                      {
                                                          if (auto* combo = dynamic_cast<juce::ComboBox*> (&c); box == nullptr && combo != nullptr && combo->isShowing() && combo->isEnabled() && combo->getNumItems() > 0)
                                                              box = combo; });
                                    return box; },
        findings);

    // With a unit linked (an emulated one): the scratch-pad menu and the cab
    // picker of a slot's Send.
    {
        EmulatedConnection unit (parts.getDeviceIO(), linkedModel, EmulatedConnection::Transport::inMemory);
        parts.getDeviceIO().rescanPorts (true);
        parts.getConnection().selectDevice (linkedModel);
        auto& communicator = parts.getCommunicator();
        ASSERT_TRUE (runMessagesUntil ([&communicator]
                                       { return communicator.getConnectedModel() == linkedModel && ! communicator.isBusy(); },
                                       linkWaitMs))
            << "the unit did not link";
        auto* scratchpads = findChildComponent<juce::Component> (content, "scratchpadDropdown");
        ASSERT_NE (scratchpads, nullptr);
        ASSERT_TRUE (runMessagesUntil ([scratchpads]
                                       { return scratchpads->isEnabled(); },
                                       5000));
        program.openAndCheck (
            "the scratch-pad menu", [scratchpads]
            { clickThroughPeer (*scratchpads); },
            findings);

        // The picker opens over the window that holds it.
        clickThroughPeer (*findChildComponent<juce::Component> (program.slot (1), "Send"));
        CabListContent* picker = nullptr;
        ASSERT_TRUE (runMessagesUntil ([&]
                                       { return (picker = shownCabList()) != nullptr && ! communicator.isBusy(); },
                                       linkWaitMs))
            << "the cab picker did not show";
        runMessagesUntil ([]
                          { return false; },
                          settleMs);
        findings.checkPanelOver (program.getWindow(), *picker);
        picker->hide();

        ASSERT_TRUE (runMessagesUntil ([&communicator]
                                       { return ! communicator.isBusy(); },
                                       linkWaitMs));
        parts.getConnection().disconnectDevice();
        // The unit goes once the link has let go of its ports.
        EXPECT_TRUE (runMessagesUntil ([&communicator, &parts]
                                       {
                                           juce::String port;
                                           auto& ports = parts.getDeviceIO().getPortManager();
                                           return ! communicator.isBusy() && ! ports.getCurrentInputName (port) && ! ports.getCurrentOutputName (port); },
                                       linkWaitMs));
    }

    // The cab easy setup over the whole window, with a preset as a unit's
    // record gives it: the cab each used location uses, by slot and name; the
    // last location unused, so that its row shows dimmed. It is made and
    // shown as the program shows it once the unit's cab names are read,
    // without the read.
    auto* easySetup = dynamic_cast<CabEasySetupDlg*> (parts.getTools().easySetupToShow());
    ASSERT_NE (easySetup, nullptr);
    CabEasySetupInfo preset;
    preset.presetNumber = 117;
    preset.presetName = "Plexi Crunch Lead with Long Name ";
    const char* const cabs[] = { "4x12 Greenback SM57 Off Axis Edge", "2x12 Blue Alnico Ribbon Room", "1x12 Open Back Jazz Condenser" };
    for (int location = 0; location < 3; ++location)
    {
        preset.used[location] = true;
        preset.currentCab[location] = "U" + juce::String::formatted ("%0.4d", 1000 + location) + ": " + cabs[location];
    }
    easySetup->setAlwaysOnTop (true);
    easySetup->showWithInfo (preset, 4);
    runMessagesUntil ([]
                      { return false; },
                      settleMs);
    findings.checkPanelOver (program.getWindow(), *easySetup);
    program.openAndCheck (
        "the easy setup's scratch-pad menu", [easySetup]
        { clickThroughPeer (*findChildComponent<juce::Component> (*easySetup, "btnScratchpad1")); },
        findings);
    easySetup->close (false);

    // A session whose IR is gone: its chooser, the search for the IR, the
    // question whether to locate it and the chooser that locates it.
    parts.getPreferences().irSearchPaths = "/usr;/usr;/usr";
    program.openAndCheck (
        "a session that misses its IR", [&program]
        { program.invoke (openSession); },
        findings,
        {},
        [&files] (juce::Component& window)
        {
            if (window.getName() == SessionDocumentTexts::openDialogTitle)
                return chooseIn (window, files.lostSession);
            // The one notice here asks whether to locate the IR: OK.
            if (window.getName() == ImportNotification::importTitle && window.isCurrentlyModal (false))
            {
                window.exitModalState (1);
                return true;
            }
            return false;
        });

    // The box a batch run ends with, its list of files it could not convert
    // longer than the box.
    juce::String report ("Converted 3 of 40 files.\n");
    for (int i = 1; i <= 37; ++i)
        report << "\nCould not write /home/user/Impulse Responses/Converted/Cab " << i << " SM57 on axis.syx: No space left on device";
    program.openAndCheck (
        "the batch end box", [&report]
        { BatchEndBox::show ("Wav2Syx", report, true, nullptr); },
        findings);

    program.openAndCheck (
        "the Lumaspan box", [&program]
        { LumaspanDialog::show (&program.getProgram().getSkinManager()); },
        findings);
    if (auto* help = buttonNamed (content, "liveModeHelp"))
        program.openAndCheck (
            "Live Mode's help", [help]
            { help->triggerClick(); },
            findings);
    program.openAndCheck (
        "the box of no web browser", []
        { showNoBrowserBox ("https://www.example.com/a-page/with-an-address-as-long-as-the-box"); },
        findings);
    // Each menu, and its title in the bar while it is open.
    auto* menuBar = findChildComponent<juce::MenuBarComponent> (content);
    ASSERT_NE (menuBar, nullptr);
    for (int menu = 0; menu < 5; ++menu)
        program.openAndCheck (
            "menu " + juce::String (menu), [menuBar, menu]
            { menuBar->showMenu (menu); },
            findings,
            [&program, &findings, menuBar] (juce::Component&)
            { findings.checkText (program.getWindow(), program.getWindow().getLocalArea (menuBar, menuBar->getLocalBounds())); });

    EXPECT_TRUE (findings.getFaults().isEmpty()) << findings.getFaults().joinIntoString ("\n");
    EXPECT_GT (findings.getTextsMeasured(), 1000) << "the windows' texts were measured";
    EXPECT_GT (findings.getPicturesMeasured(), 0) << "the words drawn into the plots were measured";
}
