// Fields of delimited text: locating and picking fields and runs of fields, with or
// without double quotes protecting separators. The table readers, the splitting of
// texts into tables and the directory listing all pick their fields here.
//
// A separator code is a signed 16-bit number naming the separator character: the low
// 8 bits of its absolute value (44 and -44 both mean the comma).
//  - A positive code makes every occurrence of the character a field boundary.
//  - A negative code makes a run of the character count as one boundary, and
//    separators at the very start of the text open no field.
//  - 0 (and -32768) names the character code 0, which never occurs inside a C text, so
//    the whole text is field 1.
// Field numbers are 1-based. The texts are C texts, read up to their first 0 byte; a
// null text, and one longer than String::kMaxLength (String::textLength), reads as the
// empty text. Nothing here
// reports errors; a missing field gives the empty text.
//
// One process-wide value takes part: the quote character, 0 except while
// pickQuotedField locates its field. Nothing here is re-entrant.
#ifndef KOLTRA_TEXT_FIELDS_H
#define KOLTRA_TEXT_FIELDS_H

#include <cstdint>
#include <string_view>

#include "host/string.h"

namespace koltra {

// The quote character locateField honours right now: 0 (no quoting) except inside
// pickQuotedField, which sets it to the double quote around locating its field.
uint8_t fieldQuoteChar();

// Finds field `field` of `text`. Returns a pointer to its first character and sets
// *length to its length: 0 for an empty field, -1 when the text has fewer fields.
// A field number below 1 gives a null pointer and length 0 (an empty field, not a
// missing one).
// While the quote character q is set, a separator directly followed by q opens a quoted
// field, in which separators are ignored until one directly preceded by q closes it; a
// q as the very first character of the text opens nothing.
const char *locateField(const char *text, int field, int16_t separator, int16_t *length);

// Field `field` of `text`; empty when the field is empty or missing. Not quote-aware.
String pickField(const char *text, int field, int16_t separator);

// Field `field` of `text`, where a field that begins right after a separator with a
// double quote may hold separators up to a double quote that stands right before a
// separator (or the end). A field that begins and ends with a double quote loses them,
// and each run of double quotes inside it collapses to one ("x""y" gives x"y).
String pickQuotedField(const char *text, int field, int16_t separator);

// `count` fields from field `first` on (count 0: all the rest, at most 9999 fields),
// joined by exactly one separator character whatever stood between them in the text;
// with a negative code, separators left at the end are removed. Empty when field
// `first` is missing or count is negative. Field numbers below 1 count as empty fields
// ("a,b" from field 0, count 2, code 44 gives ",a"). The result is cut at
// String::kMaxLength bytes. One walk over the text finds every field.
String pickFields(const char *text, int first, int count, int16_t separator);
// The same over a counted text, which is taken whole (0 bytes included).
String pickFieldsIn(std::string_view text, int first, int count, int16_t separator);

// What pickQuotedField makes of a field it located: a field that begins and ends with
// a double quote loses them and each run of quotes inside collapses to one; any other
// field is returned as it is.
String unquotedField(std::string_view field);

// unquotedField without allocating: `field` itself, or its inner bytes when only its
// two enclosing quotes are to go, or else the unquoted text written to `scratch`
// (room for field.size() bytes).
std::string_view unquotedFieldView(std::string_view field, char *scratch);

// The first `count` fields of `text` taken as a C text (ending at its first 0 byte),
// with the bounds FieldWalker(text, separator, true) gives them, into
// fields[0..count - 1]; fields the text lacks are empty. One scan of the text, a
// machine word at a time, for readers that split many lines.
// With `readablePast` the caller promises 64 readable bytes after the text's end (a file
// buffer's slack), and the scan reads whole words there instead of copying the tail.
// False when the fields are sure to hold no double quote (so none needs unquoting).
bool splitQuotedFields(std::string_view text, int16_t separator, std::string_view *fields, uint32_t count,
                       bool readablePast = false);
constexpr size_t kSplitSlack = 64;

// The fields of a counted text in order, found in one walk: the same fields, with the
// same bounds, that locateField finds one by one (with the double quote as the quote
// character when `quoted`). The text is taken whole; callers that want C-text
// semantics end it at its first 0 byte.
class FieldWalker {
public:
    FieldWalker(std::string_view text, int16_t separator, bool quoted);
    // The next field (field 1 first); false after the last one.
    bool next(std::string_view &field);

private:
    const unsigned char *text_;
    size_t size_;
    size_t pos_ = 0;    // where the search for the next separator goes on
    size_t begin_ = 0;  // start of the field being walked
    unsigned char separator_;
    bool runsCountOnce_;
    bool quoted_;
    bool inQuote_ = false;
    bool done_ = false;
};

}  // namespace koltra

#endif
