// The quote-aware field picker and PICKWORDS over any text, separator code and field
// numbers. Beyond surviving, checks what must hold whatever the input:
//  - without any double quote in the text, the quote-aware picker picks what the plain
//    one does;
//  - a plain field never holds its separator character;
//  - PICKWORDS of every field with a positive code joins them back into the text itself
//    (every separator is a boundary, so one separator between fields is what stood there);
//  - the readers' splitter finds the fields the quote-aware walker finds, with the same
//    bounds.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "koltra.h"
#include "text/fields.h"

namespace {

// The character a separator code names: the low 8 bits of its absolute value.
char separatorChar(int16_t code)
{
    const int magnitude = code < 0 ? -static_cast<int>(code) : code;
    return static_cast<char>(magnitude & 0xFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const int16_t field = in.int16();
    const int16_t separator = in.int16();
    const int16_t count = in.int16();
    const std::string text = in.text();
    const char *c = text.c_str();

    const koltra::String quoted = koltra::pickQuotedField(c, field, separator);
    const koltra::String plain = koltra::pickField(c, field, separator);
    if (text.find('"') == std::string::npos)
        fuzz::expectEqual("quote-aware picker without quotes", plain.view(), quoted.view());
    const char sep = separatorChar(separator);
    if (sep != 0 && plain.view().find(sep) != std::string_view::npos)
        fuzz::fail("a plain field holds its separator", "", plain.view());

    const std::string words = fuzz::take(PICKWORDS(c, field, count, separator));
    const std::string all = fuzz::take(PICKWORDS(c, 1, 0, separator));
    size_t separators = 0;
    for (char ch : text)
        separators += ch == sep;
    if (separator > 0 && sep != 0 && separators < 9999 && text.size() <= static_cast<size_t>(koltra::String::kMaxLength))
        fuzz::expectEqual("PICKWORDS of every field", text, all);
    (void)words;

    constexpr uint32_t kFields = 12;
    std::string_view fields[kFields];
    koltra::splitQuotedFields(text, separator, fields, kFields);
    koltra::FieldWalker walker(std::string_view(c), separator, true);
    std::string_view expected;
    bool more = true;
    for (uint32_t k = 0; k < kFields; ++k) {
        more = more && walker.next(expected);
        if (!more)
            expected = {};
        if (fields[k].size() != expected.size() || (!expected.empty() && fields[k].data() != expected.data()))
            fuzz::fail("the splitter's field differs from the walker's", expected, fields[k]);
    }
    HostTakeError();
    return 0;
}
