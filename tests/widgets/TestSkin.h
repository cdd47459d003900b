#pragma once

#include "tests/widgets/SkinArchiveFixture.h"
#include "widgets/skin/SkinManager.h"

/** A skin manager holding plain-colour images made by the test. Names should
    be unique to the test: the framework's image cache is shared by the process. */
struct TestSkin
{
    struct Image
    {
        const char* name;
        juce::Colour colour;
        int width, height;
    };

    explicit TestSkin (std::initializer_list<Image> images)
    {
        SkinArchiveFixture fixture;
        for (const auto& image : images)
            fixture.add (image.name, SkinArchiveFixture::png (image.colour, image.width, image.height));

        const auto zip = fixture.build();
        juce::MemoryInputStream stream (zip, false);
        juce::ZipFile archive (stream);
        auto result = juce::Result::ok();
        skin.loadResources (result, archive);
    }

    SkinManager skin;
};

inline std::unique_ptr<juce::XmlElement> widgetElement (const juce::String& attributes)
{
    return juce::parseXML ("<Widget name=\"w\" " + attributes + "/>");
}
