#include "widgets/skin/CarriedFaces.h"

#include "widgets/skin/TrueTypeFace.h"

#include <map>
#include <mutex>

namespace
{
std::mutex facesLock;

/** The carried faces opened so far, by name (null: tried, and it did not
    open). The framework ends them as it shuts down, before its own statics
    go; a face asked for after that opens again. */
class OpenedFaces : public juce::DeletedAtShutdown
{
public:
    ~OpenedFaces() override
    {
        const std::lock_guard<std::mutex> lock (facesLock);
        byName.clear();
        clearSingletonInstance();
    }

    std::map<juce::String, juce::Typeface::Ptr> byName;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (OpenedFaces)
};

JUCE_IMPLEMENT_SINGLETON (OpenedFaces)

std::vector<CarriedFaces::Face> faces;

// Called with facesLock held.
juce::Typeface::Ptr open (const CarriedFaces::Face& face)
{
    auto& opened = OpenedFaces::getInstance()->byName;
    if (const auto known = opened.find (face.name); known != opened.end())
        return known->second;
    // FreeType reads the face from the program's own data, never from a file.
    auto typeface = TrueTypeFace::open (face.data, face.size);
    if (typeface != nullptr && typeface->getAscent() <= 0.0f)
        typeface = nullptr;
    opened[face.name] = typeface;
    return typeface;
}
} // namespace

void CarriedFaces::install (std::vector<Face> toCarry)
{
    const std::lock_guard<std::mutex> lock (facesLock);
    faces = std::move (toCarry);
    if (auto* opened = OpenedFaces::getInstanceWithoutCreating())
        opened->byName.clear();
}

juce::Typeface::Ptr CarriedFaces::find (const juce::String& name)
{
    const std::lock_guard<std::mutex> lock (facesLock);
    for (auto& face : faces)
        if (face.name == name)
            return open (face);
    return nullptr;
}

juce::Array<juce::Typeface::Ptr> CarriedFaces::inFallbackOrder()
{
    const std::lock_guard<std::mutex> lock (facesLock);
    juce::Array<juce::Typeface::Ptr> opened;
    for (auto& face : faces)
        if (auto typeface = open (face))
            opened.add (typeface);
    return opened;
}
