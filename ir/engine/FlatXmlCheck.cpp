#include "ir/engine/FlatXmlCheck.h"

#include <cstring>

namespace
{
// A character number longer than this is not a character the parser reads
// back whole.
constexpr int maxDecimalDigits = 12;
constexpr int maxHexDigits = 8;
// The largest Unicode character; 0 would end the text it is read into.
constexpr juce::int64 maxCharacter = 0x10FFFF;

bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The parser reads a name of these characters whatever it starts with, but
// builds an element or attribute only of a name that starts as XML's must:
// not with a digit, '-' or '.'.
bool isNameStartChar (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isNameChar (char c)
{
    return isNameStartChar (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

/** A cursor over the text's UTF-8 bytes; every structural character is ASCII,
    so multi-byte characters only ever pass through as text. */
class Scanner
{
public:
    explicit Scanner (const char* text) : p (text) {}

    bool atEnd() const { return *p == 0; }
    char peek (int ahead = 0) const
    {
        for (int i = 0; i < ahead; ++i)
            if (p[i] == 0)
                return 0;
        return p[ahead];
    }
    bool startsWith (const char* prefix) const { return std::strncmp (p, prefix, std::strlen (prefix)) == 0; }
    void advance (int count = 1) { p += count; }

    void skipSpace()
    {
        while (isSpace (*p))
            ++p;
    }

    bool skipName()
    {
        if (! isNameStartChar (*p))
            return false;
        while (isNameChar (*p))
            ++p;
        return true;
    }

    /** Past the next occurrence of terminator; false when there is none. */
    bool skipPast (const char* terminator)
    {
        const auto* found = std::strstr (p, terminator);
        if (found == nullptr)
            return false;
        p = found + std::strlen (terminator);
        return true;
    }

    /** A comment or processing instruction at the cursor, skipped; false when
        the cursor is at neither or it is not closed. */
    bool skipCommentOrInstruction (bool& skipped)
    {
        skipped = startsWith ("<!--") || startsWith ("<?");
        if (! skipped)
            return true;
        const auto comment = startsWith ("<!--");
        advance (comment ? 4 : 2);
        return skipPast (comment ? "-->" : "?>");
    }

    /** Inside an element the parser skips a processing instruction only
        together with the spaces, comments and instructions around it, and
        loops for ever when text follows them; so a tag must come next. */
    bool tagFollowsInstruction()
    {
        const auto* start = p;
        for (;;)
        {
            skipSpace();
            bool skipped = false;
            if (! skipCommentOrInstruction (skipped))
                return false;
            if (! skipped)
                break;
        }
        const auto tagNext = *p == '<';
        p = start;
        return tagNext;
    }

    /** '&' at the cursor: one entity reference the parser turns into a single
        character, skipped. */
    bool skipEntity()
    {
        advance();
        for (const auto* named : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (startsWith (named))
            {
                advance ((int) std::strlen (named));
                return true;
            }
        }

        if (*p != '#')
            return false;
        advance();
        const auto hex = *p == 'x';
        if (hex)
            advance();

        int digits = 0;
        juce::int64 value = 0;
        for (;;)
        {
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *p)
                                   : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
            if (digit < 0 || ++digits > (hex ? maxHexDigits : maxDecimalDigits))
                break;
            value = value * (hex ? 16 : 10) + digit;
            advance();
        }
        if (digits == 0 || *p != ';' || value < 1 || value > maxCharacter)
            return false;
        advance();
        return true;
    }

    /** A quoted attribute value, skipped. */
    bool skipQuoted()
    {
        const auto quote = *p;
        advance();
        while (*p != quote)
        {
            if (*p == 0 || *p == '<')
                return false;
            if (*p == '&')
            {
                if (! skipEntity())
                    return false;
            }
            else
            {
                advance();
            }
        }
        advance();
        return true;
    }

    /** The rest of a start tag after its '<': name, attributes, then '>' or
        "/>". Sets closed for an empty element. */
    bool skipStartTag (bool& closed)
    {
        if (! skipName())
            return false;

        for (;;)
        {
            const auto hadSpace = isSpace (*p);
            skipSpace();
            if (startsWith ("/>") || *p == '>')
            {
                closed = *p == '/';
                advance (closed ? 2 : 1);
                return true;
            }
            if (! hadSpace || ! skipName())
                return false;
            skipSpace();
            if (*p != '=')
                return false;
            advance();
            skipSpace();
            if ((*p != '"' && *p != '\'') || ! skipQuoted())
                return false;
        }
    }

    /** An end tag after its "</". */
    bool skipEndTag()
    {
        if (! skipName())
            return false;
        skipSpace();
        if (*p != '>')
            return false;
        advance();
        return true;
    }

private:
    const char* p;
};
} // namespace

bool isFlatXmlDocument (const juce::String& text, int maxDepth)
{
    Scanner in (text.toRawUTF8());

    for (;;)
    {
        in.skipSpace();
        bool skipped = false;
        if (! in.skipCommentOrInstruction (skipped))
            return false;
        if (! skipped)
            break;
    }

    if (in.peek() != '<' || ! isNameStartChar (in.peek (1)))
        return false;

    int depth = 0;
    while (! in.atEnd())
    {
        if (in.peek() == '&')
        {
            if (! in.skipEntity())
                return false;
            continue;
        }
        if (in.peek() != '<')
        {
            in.advance();
            continue;
        }

        const auto instruction = in.startsWith ("<?");
        bool skipped = false;
        if (! in.skipCommentOrInstruction (skipped))
            return false;
        if (skipped)
        {
            if (instruction && ! in.tagFollowsInstruction())
                return false;
            continue;
        }

        if (in.peek (1) == '/')
        {
            in.advance (2);
            if (! in.skipEndTag())
                return false;
            if (--depth == 0)
                return true;
            continue;
        }

        in.advance();
        bool closed = false;
        if (++depth > maxDepth || ! in.skipStartTag (closed))
            return false;
        if (closed && --depth == 0)
            return true;
    }

    return false;
}
