// The skin gallery: opens each section of the built-in skin in a window and
// writes PNG sheets of what it holds, so the skin can be reviewed without the
// whole program: one sheet per section with every image it names, one sheet of
// every typeface, and a mock-up of the main window with its title bar.
//
//   tavrin_skin_gallery <output folder>

#include "resources/EmbeddedSkin.h"
#include "tests/widgets/BareXServer.h"
#include "tests/widgets/gallery/GallerySheets.h"

#include <iostream>

namespace
{
bool writeSheet (GallerySheet& sheet, const juce::File& folder)
{
    const auto image = sheet.render();
    const auto file = folder.getChildFile (sheet.getName() + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    const bool written = out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << "\n";
    return written;
}

int run (const juce::File& folder)
{
    SkinManager skin;
    const auto loaded = EmbeddedSkin::load (skin);
    if (loaded.failed())
    {
        std::cerr << "the built-in skin does not load: " << loaded.getErrorMessage() << "\n";
        return 1;
    }
    folder.createDirectory();

    bool ok = true;
    for (auto& sheet : createGallerySheets (skin))
        ok = writeSheet (*sheet, folder) && ok;
    return ok ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: tavrin_skin_gallery <output folder>\n";
        return 2;
    }

    const BareXServer server;
    const juce::ScopedJuceInitialiser_GUI initialiser;
    return run (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
}
