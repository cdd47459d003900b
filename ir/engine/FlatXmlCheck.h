#pragma once

#include <juce_core/juce_core.h>

/** Decides, before the framework's parser sees a text, that parsing it stays
    within maxDepth nested elements. The parser recurses once per level, so a
    crafted file of a few hundred kilobytes would otherwise exhaust the stack.

    The check reads the text in one pass without recursion and accepts only a
    strict form of XML: an optional prolog of comments and processing
    instructions, then one root element whose tags, attributes (always quoted,
    never holding '<'), names (ASCII letters, digits, '_', ':', '-' and '.',
    starting with a letter, '_' or ':', as the parser asserts they do), entity
    references (the five named ones and character numbers), text, comments and
    processing instructions are well formed, up to the root's end tag; inside
    the root a processing instruction must be followed by a tag, as the parser
    never gets past one followed by text. Anything else (a document type,
    CDATA, a stray '<' or '&') is refused, so for every text it accepts the
    parser sees the same elements it counted. Stateless; any thread. */
bool isFlatXmlDocument (const juce::String& text, int maxDepth);
