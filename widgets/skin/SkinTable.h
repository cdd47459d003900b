#pragma once

#include "widgets/TaskProgressBar.h"
#include "widgets/VortanReadout.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBGraphComponent.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBLedComponent.h"
#include "widgets/ZEBMultiLineLabelComponent.h"
#include "widgets/ZEBOverlay.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/ZEBProgressBar.h"
#include "widgets/ZEBRotaryKnob.h"
#include "widgets/ZEBToggleButton.h"
#include "widgets/list/ZebScrollableListCtrl.h"
#include "widgets/skin/SkinManager.h"
#include "widgets/skin/SkinnedControls.h"

#include <type_traits>
#include <variant>
#include <vector>

/** How a `Widget` element of the skin becomes part of a panel. Every kind but
    the records is a child that the binder adds to the panel, shown unless its
    kind says otherwise; a button or control of a listening kind reports to
    the panel. */
enum class SkinKind
{
    label, ///< a kit label named after its element, its text never squeezed narrower
    squeezedLabel, ///< a kit label that narrows its text to fit as far as the skin allows
    button, ///< an image button the panel hears clicks of
    unheardButton, ///< an image button the panel does not listen to, still a keyboard stop
    picture, ///< an image button that does nothing: no listener, no keyboard stop
    decoration, ///< a picture that lets every click through to what lies beneath
    paintedButton, ///< a painted button, a keyboard stop, heard as a change
    paintedPicker, ///< a painted button that the keyboard passes by
    toggle, ///< an image toggle, heard as a change
    labelledToggle, ///< an image toggle with its own caption, heard as a change
    multiLineLabel, ///< a label of several lines, named after its element
    plainLabel, ///< the framework's label in the element's font and colour
    overlay, ///< a cover over the panel, hidden until the panel shows it
    led, ///< a light named after its element
    readout, ///< a value readout named after its element
    searchField, ///< a readout the panel hears and Tab stops at, taking at most 31 printable ASCII characters
    progressBar, ///< a progress bar
    list, ///< a scrollable list in the skin's fonts and colours, heard as a change
    knob, ///< a knob where the element places it, with its caption, heard as a change
    checkBox, ///< the framework's check box in the skin's colours
    lookCheckBox, ///< a check box whose caption takes the look's colour where the skin gives none
    textBox, ///< the framework's text box in the skin's colours
    pathBox, ///< a text box that only shows a path the panel chose, in the look's colours where the skin gives none
    plot, ///< a plot drawn from the element's record
    record ///< the element's record alone, for the panel to use as it draws
};

/** Set-ups that many panels ask of a part, said in a row instead of written
    out; they combine with `|`. */
enum class SkinOption : unsigned
{
    none = 0,
    hidden = 1u << 0, ///< not shown until the panel shows it
    disabled = 1u << 1, ///< off until the panel enables it; an image button dims as well
    toggledOn = 1u << 2, ///< a painted button that starts on
    noKeyboardFocus = 1u << 3, ///< passed by Tab
    onTop = 1u << 4, ///< above the panel's other parts, those made later too
    panelHearsMouse = 1u << 5, ///< its mouse events reach the panel too, as for a label it answers clicks on
    handCursor = 1u << 6, ///< the pointing hand over it, as over a link
    decodedAhead = 1u << 7 ///< the element's "icon" image decodes before the window's first paint
};

constexpr SkinOption operator| (SkinOption a, SkinOption b)
{
    return static_cast<SkinOption> (static_cast<unsigned> (a) | static_cast<unsigned> (b));
}

constexpr bool hasOption (SkinOption options, SkinOption option)
{
    return (static_cast<unsigned> (options) & static_cast<unsigned> (option)) != 0;
}

/** What the panel does with a part once the binder has made and added it:
    options, a function of its own, or both (the options first). */
template <typename Panel>
struct SkinSetUp
{
    using Function = void (*) (Panel&, const SkinManager&, const juce::XmlElement&);

    SkinSetUp() = default;
    SkinSetUp (SkinOption optionsToApply) : options (optionsToApply) {}
    template <typename F, typename = std::enable_if_t<std::is_convertible_v<F, Function>>>
    SkinSetUp (F functionToCall) : function (functionToCall)
    {
    }
    template <typename F, typename = std::enable_if_t<std::is_convertible_v<F, Function>>>
    SkinSetUp (SkinOption optionsToApply, F functionToCall) : options (optionsToApply), function (functionToCall)
    {
    }

    SkinOption options = SkinOption::none;
    Function function = nullptr;
};

/** One row of a panel's skin table: the `Widget` element's name, the kind of
    part it makes, the panel's member that keeps it, a text it shows (a label's
    text, a button's caption, in UTF-8) and what the panel does with it once it
    is made. A panel that keeps parts of its own classes, derived from the
    kit's (a knob with a wheel rule of its own), names their members' types
    after the panel. */
template <typename Panel, typename... OwnParts>
struct SkinRow
{
    /** A member of the panel, or for a part kept in a member's own fields, a
        function that finds it; a part of a list member joins the list's end. */
    template <typename... Parts>
    using MemberOf = std::variant<std::monostate, Parts Panel::*..., Parts& (*) (Panel&) ...>;
    using Member = MemberOf<std::unique_ptr<ZEBLabelComponent>,
                            std::vector<std::unique_ptr<ZEBLabelComponent>>,
                            std::unique_ptr<ZEBDrawableButton>,
                            std::unique_ptr<ZEBPaintedButton>,
                            std::unique_ptr<ZEBToggleButton>,
                            std::unique_ptr<ZEBRotaryKnob>,
                            std::unique_ptr<juce::ToggleButton>,
                            std::unique_ptr<juce::TextEditor>,
                            std::unique_ptr<juce::Label>,
                            std::unique_ptr<ZEBGraphComponent>,
                            std::unique_ptr<ZEBLedComponent>,
                            std::unique_ptr<ZEBOverlay>,
                            std::unique_ptr<ZEBMultiLineLabelComponent>,
                            std::unique_ptr<VortanReadout>,
                            std::unique_ptr<ZEBProgressBar>,
                            TaskProgress,
                            std::unique_ptr<ZebScrollableListCtrl>,
                            BubbleSkinProperties,
                            PanelBoxSkinProperties,
                            PlacedSkinImage,
                            ToggleSkinProperties,
                            PlainLabelSkinProperties,
                            OwnParts...>;

    const char* name;
    SkinKind kind;
    Member member;
    const char* text = nullptr;
    SkinSetUp<Panel> setUp = SkinOption::none;
};

/** A panel's skin: the section it reads and one row for each element of
    the section with the tag given, a `Widget` unless the table says other. */
template <typename Panel, typename... OwnParts>
struct SkinTable
{
    const char* section;
    std::vector<SkinRow<Panel, OwnParts...>> rows;
    const char* tag = "Widget";

    juce::StringArray names() const
    {
        juce::StringArray result;
        for (const auto& row : rows)
            result.add (row.name);
        return result;
    }
};

/** The builders behind the binder, one for each kind of member; each makes
    the part that the kind names from the element. */
namespace SkinBuild
{
struct Context
{
    const SkinManager& skin;
    const juce::XmlElement& element;
    SkinKind kind;
    const char* text;
    juce::Button::Listener* buttons;
    juce::ChangeListener* changes;
};

void make (const Context&, std::unique_ptr<ZEBLabelComponent>&);
void make (const Context&, std::unique_ptr<ZEBDrawableButton>&);
void make (const Context&, std::unique_ptr<ZEBPaintedButton>&);
void make (const Context&, std::unique_ptr<ZEBToggleButton>&);
void make (const Context&, std::unique_ptr<juce::ToggleButton>&);
void make (const Context&, std::unique_ptr<juce::TextEditor>&);
void make (const Context&, std::unique_ptr<juce::Label>&);
void make (const Context&, std::unique_ptr<ZEBGraphComponent>&);
void make (const Context&, std::unique_ptr<ZEBLedComponent>&);
void make (const Context&, std::unique_ptr<ZEBOverlay>&);
void make (const Context&, std::unique_ptr<ZEBMultiLineLabelComponent>&);
void make (const Context&, std::unique_ptr<VortanReadout>&);
void make (const Context&, std::unique_ptr<ZEBProgressBar>&);
void make (const Context&, TaskProgress&);
void make (const Context&, std::unique_ptr<ZebScrollableListCtrl>&);
void make (const Context&, BubbleSkinProperties&);
void make (const Context&, PanelBoxSkinProperties&);
void make (const Context&, PlacedSkinImage&);
void make (const Context&, ToggleSkinProperties&);
void make (const Context&, PlainLabelSkinProperties&);

/** The knob's record, and the knob placed and captioned as it says. */
KnobSkinSettings readKnob (const Context&);
void placeKnob (const Context&, ZEBRotaryKnob&, const KnobSkinSettings&);

/** A knob of the kit's class or of a panel's own class derived from it. */
template <typename Knob, typename = std::enable_if_t<std::is_base_of_v<ZEBRotaryKnob, Knob>>>
void make (const Context& c, std::unique_ptr<Knob>& knob)
{
    const auto settings = readKnob (c);
    knob = makeSkinnedKnob<Knob> (settings);
    placeKnob (c, *knob, settings);
}

template <typename Part>
void make (const Context& c, std::vector<std::unique_ptr<Part>>& parts)
{
    make (c, parts.emplace_back());
}

/** The component a member holds once it is made; null for a record. */
template <typename Member>
juce::Component* madeComponent (Member&)
{
    return nullptr;
}
template <typename Part>
juce::Component* madeComponent (std::unique_ptr<Part>& part)
{
    if constexpr (std::is_base_of_v<juce::Component, Part>)
        return part.get();
    else
        return nullptr;
}
template <typename Part>
juce::Component* madeComponent (std::vector<std::unique_ptr<Part>>& parts)
{
    return madeComponent (parts.back());
}
inline juce::Component* madeComponent (TaskProgress& task)
{
    return task.bar.get();
}

/** Applies a row's options to the part it made; a panel that is no mouse
    listener hears no mouse. */
void applyOptions (juce::Component& part, SkinOption options, juce::MouseListener* panel);

/** The panel's section of a loaded skin; null when there is none. */
const juce::XmlElement* findSection (const SkinManager* skin, const char* section);
} // namespace SkinBuild

namespace SkinBuild
{
/** Walks a section of the skin in its order, so that later elements lie
    above earlier ones, and makes each element the table names into its
    member, a child of the parent where there is one; elements the table
    does not name are left alone. An owner that keeps its listening private
    hears its parts only where its set-ups say so. */
template <typename Panel, typename... OwnParts>
void bindRows (Panel& panel, juce::Component* parent, const SkinManager& skin, const juce::XmlElement& section, const SkinTable<Panel, OwnParts...>& table)
{
    juce::Button::Listener* buttons = nullptr;
    juce::ChangeListener* changes = nullptr;
    juce::MouseListener* mouse = nullptr;
    if constexpr (std::is_convertible_v<Panel*, juce::Button::Listener*>)
        buttons = &panel;
    if constexpr (std::is_convertible_v<Panel*, juce::ChangeListener*>)
        changes = &panel;
    if constexpr (std::is_convertible_v<Panel*, juce::MouseListener*>)
        mouse = &panel;

    for (auto* element : section.getChildWithTagNameIterator (table.tag))
    {
        const auto name = element->getStringAttribute ("name");
        for (const auto& row : table.rows)
        {
            if (name != row.name)
                continue;
            const Context context { skin, *element, row.kind, row.text, buttons, changes };
            std::visit (
                [&] (auto member)
                {
                    using Member = decltype (member);
                    if constexpr (! std::is_same_v<Member, std::monostate>)
                    {
                        auto& target = [&]() -> auto&
                        {
                            if constexpr (std::is_member_object_pointer_v<Member>)
                                return panel.*member;
                            else
                                return member (panel);
                        }
                        ();
                        make (context, target);
                        if (auto* part = madeComponent (target))
                        {
                            jassert (parent != nullptr); // an owner that is no component keeps records only
                            parent->addAndMakeVisible (*part);
                            part->setVisible (row.kind != SkinKind::overlay);
                            applyOptions (*part, row.setUp.options, mouse);
                        }
                    }
                },
                row.member);
            if (hasOption (row.setUp.options, SkinOption::decodedAhead))
                skin.decodeAhead (skin.readImage (*element, "icon"));
            if (row.setUp.function != nullptr)
                row.setUp.function (panel, skin, *element);
            break;
        }
    }
}
} // namespace SkinBuild

/** Binds a section of the skin against the panel's table, each part a child
    of the parent given. */
template <typename Panel, typename... OwnParts>
void bindSection (Panel& panel, juce::Component& parent, const SkinManager& skin, const juce::XmlElement& section, const SkinTable<Panel, OwnParts...>& table)
{
    SkinBuild::bindRows (panel, &parent, skin, section, table);
}

/** Binds a section for an owner that is no component, such as a look: its
    table names records and set-ups only. */
template <typename Owner>
void bindRecords (Owner& owner, const SkinManager& skin, const juce::XmlElement& section, const SkinTable<Owner>& table)
{
    SkinBuild::bindRows (owner, nullptr, skin, section, table);
}

/** Binds the panel's section of a loaded skin, each part a child of the
    parent given. Returns the section, or null when the skin has none
    (nothing is made then). */
template <typename Panel, typename... OwnParts>
const juce::XmlElement* bindSkin (Panel& panel, juce::Component& parent, const SkinManager* skin, const SkinTable<Panel, OwnParts...>& table)
{
    const auto* section = SkinBuild::findSection (skin, table.section);
    if (section != nullptr)
        bindSection (panel, parent, *skin, *section, table);
    return section;
}

/** As above, each part a child of the panel itself. */
template <typename Panel, typename... OwnParts>
const juce::XmlElement* bindSkin (Panel& panel, const SkinManager* skin, const SkinTable<Panel, OwnParts...>& table)
{
    return bindSkin (panel, panel, skin, table);
}

/** As bindSkin, for a panel as large as its section's box says: sizes the
    panel first, then makes its parts. Returns the box, not valid when the
    skin has no such section. */
template <typename Panel, typename... OwnParts>
PanelBoxSkinProperties bindSizedSkin (Panel& panel, const SkinManager* skin, const SkinTable<Panel, OwnParts...>& table)
{
    const auto* section = SkinBuild::findSection (skin, table.section);
    if (section == nullptr)
        return {};
    const auto box = skin->readPanelBox (*section);
    panel.setSize (box.bounds.getWidth(), box.bounds.getHeight());
    bindSection (panel, panel, *skin, *section, table);
    return box;
}
