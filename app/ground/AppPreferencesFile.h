#pragma once

#include <juce_core/juce_core.h>

/** The keys and values of the settings file, held in memory in the order they
    were first read or set, and kept on disk as properties XML: a "PROPERTIES"
    root with one "VALUE" element per key, the key in its "name" attribute and
    the value in its "val" attribute (or, as other writers of this form do for
    a value that is XML itself, as its one child element).

    The file comes from outside the program and is read with care: only a
    regular file of at most maxFileBytes, and only text that passes the
    flat-structure check, reaches the XML parser. A file refused for any reason
    reads as holding no values and is left as it is until the next save
    replaces it. Reading and writing take the "Prefs Lock" inter-process lock;
    a save writes a temporary sibling and renames it over the file.

    Message thread only. */
class AppPreferencesFile : public juce::PropertySet
{
public:
    /** A settings file is a few kilobytes; this bounds what a read takes in. */
    static constexpr size_t maxFileBytes = 4 << 20;

    /** The root, its values and room for values that are small XML documents. */
    static constexpr int maxNesting = 32;

    explicit AppPreferencesFile (const juce::File& file);

    /** Replaces every value by the file's. A missing file holds no values;
        false, with no values, when the file was refused. */
    bool reload();

    /** Replaces values by those of a settings document's text; false, with
        values empty, when the text is not one. */
    static bool parse (const juce::String& text, juce::StringPairArray& values);

    /** The document that save writes for these values. */
    static juce::String toText (const juce::StringPairArray& values);

    /** Writes the file when a value changed since it was read or last saved;
        true when nothing needed writing or the write succeeded. */
    bool saveIfNeeded();

private:
    void propertyChanged() override;

    const juce::File file;
    juce::InterProcessLock lock { "Prefs Lock" };
    bool needsWriting = false;

    JUCE_DECLARE_NON_COPYABLE (AppPreferencesFile)
};
