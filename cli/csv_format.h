// Standard CSV (RFC 4180) for the koltra tool: records of fields separated by one byte,
// a field in double quotes when it holds the separator, a quote or a line end, a quote
// inside it doubled. The reader takes what other programs write as well: CR LF, LF or
// CR alone ends a record, a quote inside an unquoted field is text, and text after a
// closing quote is kept (as Python's csv module reads it). Works on bytes: the
// separator, the quote and the line ends are ASCII in every encoding the tool reads.
#ifndef KOLTRA_CLI_CSV_FORMAT_H
#define KOLTRA_CLI_CSV_FORMAT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/text_encoding.h"

namespace cli {

// The fields of every record of a CSV text, kept in one buffer: each field's bytes
// followed by a 0 byte, so that a field can be handed on as a C text.
struct CsvRecords {
    std::string bytes;
    std::vector<uint32_t> fieldStart;   // into bytes; one per field
    std::vector<uint32_t> recordStart;  // into fieldStart; one per record, then the end
    std::vector<uint32_t> recordLine;   // the line of the text where each record starts
    size_t widest = 0;                  // fields in the longest record

    size_t records() const { return recordStart.size() - 1; }
    size_t fields(size_t record) const { return recordStart[record + 1] - recordStart[record]; }
    // Field f of record r (both from 0), a C text.
    const char *field(size_t r, size_t f) const { return bytes.data() + fieldStart[recordStart[r] + f]; }
};

// What is wrong with a CSV text, and the line (from 1) where it stands.
struct CsvProblem {
    long line = 0;
    std::string what;  // empty when the text was read whole
};

// Reads every record of `text`, taking it over: the fields are gathered in its own
// buffer. An empty line is a record of one empty field; the text need not end in a line
// end. A NUL byte or a quoted field without its closing quote is a problem.
CsvProblem readCsv(std::string &&text, char separator, CsvRecords &out);

// Appends one record: its fields (table bytes) joined by `separator`, each quoted where
// needed, in the encoding `e`, and CR LF. A record of a single empty field is written as
// "" so that it is not an empty line.
void appendCsvRecord(std::string &out, const std::vector<std::string_view> &fields, char separator, Encoding e);
// The same written at `to`, which has csvRecordRoom(fields) bytes; the end of the record.
char *writeCsvRecord(char *to, const std::vector<std::string_view> &fields, char separator, Encoding e);
size_t csvRecordRoom(const std::vector<std::string_view> &fields);

}  // namespace cli

#endif
