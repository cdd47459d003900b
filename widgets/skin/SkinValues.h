#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <optional>

/** How the skin layout's attribute texts become values. Every reader of the
    layout converts through these, so a text means the same in every window. */

/** A colour by name ("zebYellow", "zebYellowDim", "black", "white", matched
    case-sensitively) or as hexadecimal AARRGGBB. Six hex digits are an opaque
    RRGGBB. */
juce::Colour parseSkinColour (const juce::String& text);

/** Justification flags by name ("centredLeft", ...) or as a number. */
int parseSkinJustification (const juce::String& text);

/** Leading blanks, an optional sign and decimal digits; 0 when there are none. */
int parseSkinInt (const juce::String& text);

/** True when the first character after leading blanks is 1, t, T, y or Y. */
bool parseSkinBool (const juce::String& text);

/** x, y, width and height separated by commas, semicolons or blanks; blanks
    around a comma belong to it. Missing numbers are 0, further ones ignored. */
juce::Rectangle<int> parseSkinRectangle (const juce::String& text);

/** Readers of one element's attributes, with the defaults the layout uses for
    absent ones. */
int getSkinInt (const juce::XmlElement& element, const char* attribute, int whenAbsent = 0);
double getSkinReal (const juce::XmlElement& element, const char* attribute, double whenAbsent = 0.0);
bool getSkinBool (const juce::XmlElement& element, const char* attribute);
juce::Colour getSkinColour (const juce::XmlElement& element, const char* attribute, juce::Colour whenAbsent = {});
int getSkinJustification (const juce::XmlElement& element, const char* attribute, int whenAbsent = 0);
juce::Rectangle<int> getSkinRectangle (const juce::XmlElement& element, const char* attribute);
/** A point from two attributes: a widget's place, or another's pair ("knobX", "knobY"). */
juce::Point<int> getSkinPoint (const juce::XmlElement& element, const char* xAttribute = "positionX", const char* yAttribute = "positionY");

/** The colour the attribute gives, or nothing when it is absent or empty, so
    that the widget keeps its own. */
std::optional<juce::Colour> getSkinColourIfGiven (const juce::XmlElement& element, const char* attribute);
/** The colour of the first of the attributes that gives one, for layouts
    that spell an attribute more than one way. */
std::optional<juce::Colour> getSkinColourIfGiven (const juce::XmlElement& element, std::initializer_list<const char*> attributes);

/** A widget's place: its non-empty "bounds" rectangle, else "positionX",
    "positionY", "width" and "height". */
juce::Rectangle<int> getSkinPosition (const juce::XmlElement& element);
