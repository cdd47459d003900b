#include "resources/EmbeddedSkin.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/list/ZebScrollableListCtrl.h"
#include "widgets/skin/SkinManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A name as the window shows it: the widget's area of the window, drawn.
using ShowName = std::function<juce::Image (const juce::String& name)>;

// How far one picture differs from another in each row: the sum of the
// channels' differences along the row.
std::vector<int> rowDifferences (const juce::Image& a, const juce::Image& b)
{
    std::vector<int> rows ((size_t) a.getHeight());
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            rows[(size_t) y] += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue());
        }
    return rows;
}

// What an accent adds above its capital: the rows above the capital's top
// where the accented name differs from the plain one.
struct Accent
{
    int ink = 0; // summed over those rows
    int topRow = 0; // the highest row it reaches; the picture's height for none
};

Accent accentAbove (const juce::Image& accented, const juce::Image& plain, const juce::Image& empty)
{
    const auto capital = rowDifferences (plain, empty);
    const auto capitalTop = (int) (std::find_if (capital.begin(), capital.end(), [] (int d)
                                                 { return d > 0; })
                                   - capital.begin());
    const auto added = rowDifferences (accented, plain);
    Accent accent { 0, accented.getHeight() };
    for (int y = capitalTop - 1; y >= 0; --y)
        if (added[(size_t) y] > 0)
        {
            accent.ink += added[(size_t) y];
            accent.topRow = y;
        }
    return accent;
}
} // namespace

// A name written with a decomposed accented capital ("E" and a combining
// acute, as some systems write file names) shows its accent whole above the
// capital, as the composed letter does: in the browser's list rows and in a
// slot's name, at the skin's own sizes and in its faces.
TEST (DecomposedAccents, ShowWholeAboveTheirCapitalInListRowsAndSlotNames)
{
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());
    WidgetTestWindow window (700, 200);

    const auto listElement = skin.findWidget ("BrowserSkin", "scrollableList");
    ASSERT_NE (listElement, nullptr);
    auto list = skin.createScrollableList (listElement);
    list->setTopLeftPosition (10, 10);
    window.add (*list);
    std::vector<ScrollableListItem> items (1);
    const ShowName row = [&] (const juce::String& name)
    {
        items[0].name = name;
        list->setItems ({ &items[0] });
        window.runFor (50);
        auto* cell = list->getCell (0);
        return window.snapshot().getClippedImage (window.getContent().getLocalArea (cell, cell->getLocalBounds()));
    };

    const auto labelElement = skin.findWidget ("SlotSkin", "IRName");
    ASSERT_NE (labelElement, nullptr);
    auto label = skin.createLabel (labelElement, "IRName");
    label->setTopLeftPosition (360, 10);
    window.add (*label);
    const ShowName slotName = [&] (const juce::String& name)
    {
        label->setText (name, juce::dontSendNotification);
        window.runFor (50);
        return window.snapshot().getClippedImage (label->getBounds());
    };

    const juce::String composed = juce::CharPointer_UTF8 ("\xc3\x89"), decomposed = juce::CharPointer_UTF8 ("E\xcc\x81");
    const std::pair<const char*, ShowName> places[] = { { "a browser row", row }, { "a slot's name", slotName } };
    for (const auto& [place, show] : places)
    {
        const auto empty = show (" "), plain = show ("E");
        const auto reference = accentAbove (show (composed), plain, empty);
        ASSERT_GT (reference.ink, 0) << place << ": the composed letter shows no accent";
        const auto accent = accentAbove (show (decomposed), plain, empty);
        EXPECT_GE (accent.ink * 10, reference.ink * 7) << place << ": the accent is hidden in its capital";
        EXPECT_GE (accent.topRow, reference.topRow) << place << ": the accent rises past where the box holds the composed letter's";
    }
}
