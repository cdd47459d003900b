/*
 * Carries settings between the property array in memory and an XML file. reload takes the file's
 * bytes through the structure check and the parser into the array; saveIfNeeded turns the array
 * back into text and replaces the file under the same lock. needsWriting ties the two together: a
 * changed value raises it through propertyChanged, and a reload or a successful write lowers it.
 */
#include "app/ground/AppPreferencesFile.h"

#include "ir/core/FileData.h"
#include "ir/engine/FlatXmlCheck.h"
#include "platform/FileRead.h"

namespace
{
constexpr const char* rootTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

juce::String valueOf (const juce::XmlElement& element)
{
    // A child element wins over the attribute. Its XML becomes the value as one line of text,
    // which toText later writes as an ordinary attribute.
    if (const auto* child = element.getFirstChildElement())
        return child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return element.getStringAttribute (valueAttribute);
}
} // namespace

AppPreferencesFile::AppPreferencesFile (const juce::File& settingsFile)
    : juce::PropertySet (false),
      file (settingsFile)
{
}

bool AppPreferencesFile::reload()
{
    // This is the set's own array, so filling it directly bypasses propertyChanged and a fresh
    // read leaves nothing to write. Clearing it before the lock is tried means each early return
    // leaves no old values behind.
    auto& values = getAllProperties();
    values.clear();
    needsWriting = false;

    const juce::InterProcessLock::ScopedLockType held (lock);
    if (! held.isLocked())
        return false;
    if (! file.exists())
        return true;

    juce::MemoryBlock data;
    return readRegularFile (file, maxFileBytes, data)
           && parse (juce::String::createStringFromData (data.getData(), (int) data.getSize()), values);
}

bool AppPreferencesFile::parse (const juce::String& text, juce::StringPairArray& values)
{
    values.clear();
    if (! isFlatXmlDocument (text, maxNesting))
        return false;

    juce::XmlDocument document (text);
    const auto root = document.getDocumentElement();
    if (root == nullptr || root->getTagName() != rootTag)
        return false;

    // Tags compare exactly, as XML's do.
    for (const auto* element : root->getChildIterator())
    {
        const auto name = element->getStringAttribute (nameAttribute);
        // Elements with another tag or no name are skipped; of two with the same name, the later
        // one wins.
        if (element->getTagName() == valueTag && name.isNotEmpty())
            values.set (name, valueOf (*element));
    }
    return true;
}

juce::String AppPreferencesFile::toText (const juce::StringPairArray& values)
{
    juce::XmlElement root (rootTag);
    for (int i = 0; i < values.size(); ++i)
    {
        auto* element = root.createNewChildElement (valueTag);
        element->setAttribute (nameAttribute, values.getAllKeys()[i]);
        element->setAttribute (valueAttribute, values.getAllValues()[i]);
    }
    return root.toString();
}

bool AppPreferencesFile::saveIfNeeded()
{
    if (! needsWriting)
        return true;

    const auto text = toText (getAllProperties());
    const juce::InterProcessLock::ScopedLockType held (lock);
    if (! held.isLocked() || replaceFileContents (file, text.toRawUTF8(), text.getNumBytesAsUTF8()).failed())
        return false;

    // Lowered only after the replacement succeeded, so a failed save is tried again by the next
    // call.
    needsWriting = false;
    return true;
}

void AppPreferencesFile::propertyChanged()
{
    needsWriting = true;
}
