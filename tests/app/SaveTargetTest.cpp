/*
 * Checks how a save settles the file name it writes, by comparing paths only, and how it words the
 * overwrite question, which depends on the files that exist on disk at that moment.
 */
#include "app/ground/SaveTarget.h"

#include <gtest/gtest.h>

// The extension is added to the name as typed; only an extension the save
// writes is taken for one, so a name with a dot keeps it.
TEST (SaveTarget, AddsTheExtensionUnlessTheNameEndsWithOneTheSaveWrites)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    // An ending from the list is matched in either case and replaced by the list's first entry:
    // "Gig 2.0.ir" with .syx and .ir gives "Gig 2.0.syx". A name that is nothing but an extension
    // keeps it as its stem, so ".cls" becomes ".cls.cls".
    const struct
    {
        const char* typed;
        juce::StringArray extensions;
        const char* written;
    } cases[] = {
        { "Live Set", { ".cls" }, "Live Set.cls" },
        { "Live Set.cls", { ".cls" }, "Live Set.cls" },
        { "Live Set.CLS", { ".cls" }, "Live Set.cls" },
        { "Gig 2.0", { ".cls" }, "Gig 2.0.cls" },
        { "Gig 2.0", { ".syx", ".ir" }, "Gig 2.0.syx" },
        { "Gig 2.0.ir", { ".syx", ".ir" }, "Gig 2.0.syx" },
        { "mix.wav", { ".syx", ".ir" }, "mix.wav.syx" },
        { ".cls", { ".cls" }, ".cls.cls" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SaveTarget::withExtension (folder.getChildFile (c.typed), c.extensions), folder.getChildFile (c.written)) << c.typed;
}

TEST (SaveTarget, TheQuestionNamesEveryFileThatWouldBeReplaced)
{
    juce::TemporaryFile holder;
    const auto folder = holder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto syx = folder.getChildFile ("a.syx"), ir = folder.getChildFile ("a.ir");

    // No file exists yet, so the question is empty. One file gives the singular wording; two give
    // the plural, listed in the order passed in, not the order they were created.
    EXPECT_EQ (SaveTarget::replaceQuestion ({ syx, ir }), "");
    ASSERT_TRUE (ir.replaceWithText ("x"));
    EXPECT_EQ (SaveTarget::replaceQuestion ({ syx, ir }), "There's already a file called: " + ir.getFullPathName() + "\n\nAre you sure you want to overwrite it?");
    ASSERT_TRUE (syx.replaceWithText ("x"));
    EXPECT_EQ (SaveTarget::replaceQuestion ({ syx, ir }), "There are already files called:\n" + syx.getFullPathName() + "\n" + ir.getFullPathName() + "\n\nAre you sure you want to overwrite them?");
    folder.deleteRecursively();
}
