#pragma once

#include <juce_core/juce_core.h>

/** The main content component's own texts: the answers of its help buttons
    and the Lumaspan legend. */
namespace MainContentTexts
{
inline constexpr const char* liveModeHelp = "LIVE MODE allows you to monitor your mix in real time using your connected Vortan or any other audio "
                                            "interface.\n\nYou must first make port selections for both \"Output\" and \"Input\" under Settings | "
                                            "Audio Settings.\n\nPress the BYPASS button to route the input directly to the output, bypassing Tavrin.";

inline constexpr const char* mixModeHelp = "Like a mixer, Tavrin normally blends the sounds of different IRs together in parallel.\n\nTavrin can also "
                                           "combine IRs in series. This allows you, for example, to consolidate a Cab IR and an exported Voicefit IR "
                                           "into a single IR.\n\nTo use this feature, load two or more IRs into Tavrin, set the IR MIXER mode to "
                                           "\"Series\" and send or save the combined IR.";

/** "indicates Lumaspan" followed by the symbol face's Lumaspan mark, which
    it draws at U+00D1; in UTF-8. */
inline constexpr const char* lumaspanLegend = "indicates Lumaspan\xc3\x91";
} // namespace MainContentTexts
