#include "widgets/skin/CarriedFaces.h"

#include "widgets/skin/SkinTypefaces.h"

#include <mutex>

namespace
{
struct CarriedFace
{
    CarriedFaces::Face source;
    juce::Typeface::Ptr opened;
    bool tried = false;
};

std::mutex facesLock;
std::vector<CarriedFace> faces;

juce::Typeface::Ptr open (CarriedFace& face)
{
    if (! face.tried)
    {
        face.tried = true;
        // FreeType reads the face from a copy of the bytes the framework
        // keeps, never from a file.
        if (SkinTypefaces::isUsableTrueType (face.source.data, face.source.size))
            face.opened = juce::Typeface::createSystemTypefaceFor (face.source.data, face.source.size);
        if (face.opened != nullptr && face.opened->getAscent() <= 0.0f)
            face.opened = nullptr;
    }
    return face.opened;
}
} // namespace

void CarriedFaces::install (std::vector<Face> toCarry)
{
    const std::lock_guard<std::mutex> lock (facesLock);
    faces.clear();
    for (auto& face : toCarry)
        faces.push_back ({ std::move (face), nullptr, false });
}

juce::Typeface::Ptr CarriedFaces::find (const juce::String& name)
{
    const std::lock_guard<std::mutex> lock (facesLock);
    for (auto& face : faces)
        if (face.source.name == name)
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
