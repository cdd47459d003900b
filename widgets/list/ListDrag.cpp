/*
 * Packs a drag's source name and file paths into one juce::var and reads them back, accepting
 * plain text descriptions too.
 */
#include "widgets/list/ListDrag.h"

namespace
{
const juce::Identifier sourceKey ("source");
const juce::Identifier filesKey ("files");
} // namespace

juce::var ListDrag::describe (const juce::String& source, const juce::StringArray& files)
{
    // The object is reference-counted; the returned var takes it over, so nothing deletes it here.
    auto* object = new juce::DynamicObject();
    object->setProperty (sourceKey, source);
    juce::Array<juce::var> paths;
    for (const auto& file : files)
        paths.add (file);
    object->setProperty (filesKey, paths);
    return object;
}

juce::String ListDrag::sourceOf (const juce::var& description)
{
    if (auto* object = description.getDynamicObject())
        return object->getProperty (sourceKey).toString();
    return description.toString();
}

juce::StringArray ListDrag::filesOf (const juce::var& description)
{
    juce::StringArray files;
    // A plain text has no object and a missing property no array, so both give an empty list.
    if (auto* object = description.getDynamicObject())
        if (auto* paths = object->getProperty (filesKey).getArray())
            for (const auto& path : *paths)
                files.add (path.toString());
    return files;
}
