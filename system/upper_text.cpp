/*
 * Copies the text into a String and upper-cases that copy byte by byte.
 */
#include "system/upper_text.h"

#include "platform/charset.h"

namespace koltra {

String upperText(std::string_view text)
{
    String out = String::fromView(text);
    char *p = out.data();
    for (int i = 0; i < out.length(); ++i) {
        // Read as unsigned so that bytes above 127 reach the AnsiUpper branch instead of comparing
        // as negative.
        const auto c = static_cast<unsigned char>(p[i]);
        if (c >= 'a' && c <= 'z')
            p[i] = static_cast<char>(c & ~0x20);
        else if (c > 'z')
            p[i] = static_cast<char>(AnsiUpper(c));
    }
    return out;
}

}  // namespace koltra
