// BufferedFile: one file, named the DOS way, with one large buffer, read line by line
// or written record by record. Readers and the writer own one on their stack for the
// length of one call.
//
// Reading. The buffer holds whole lines only: a fill that ends inside a line gives the
// cut line back to the file (by seeking) so the next fill reads it whole, and the last
// line of the file gets a line feed supplied in the buffer's spare byte. So a line can
// be read only when it and its line feed fit in the buffer; a longer one ends the read
// and sets lineTooLong(). A line is the bytes before a LF, less a CR right before the
// LF; any other byte, a lone CR, a 0 byte or a Ctrl-Z included, is text. A file ending
// in LF has no empty line after it. A read of 0 bytes ends the file, whatever its size
// said when it was opened. Raw reading (for binary files) fills without any
// of this and is used through windowAt.
//
// Writing. Records gather in the buffer and go to the file in large blocks. A block
// refused because the disk is full asks the user (showDiskFullDialog) and is written
// again; any other failure stops the writing and is reported by writeFailed(). A write
// that takes only part of a block is completed.
//
// The buffer comes from the far heap: capacity + 1 bytes (and kReadSlack more),
// capacity between 1024 and 32767, halved on refusal down to about 1000. Without a
// buffer no file is opened.
#ifndef KOLTRA_TABLE_BUFFERED_FILE_H
#define KOLTRA_TABLE_BUFFERED_FILE_H

#include <cstdint>
#include <cstring>
#include <string_view>

#include "host/byte_copy.h"
#include "host/string.h"

namespace koltra {

class BufferedFile {
public:
    enum Mode : uint16_t {
        kTextReading = 0,
        kRawReading = 1,
        kWriting = 0x8000,
    };
    // What putRecord appends.
    enum RecordKind : int {
        kRecordAsIs = 0,      // the bytes
        kRecordLine = 1,      // the bytes, then CR LF
        kRecordCounted = 3,   // a byte with the length's low 8 bits, then the bytes
    };
    // What the readers ask for, and the most a buffer holds.
    static constexpr uint16_t kReaderCapacity = 32000;
    static constexpr uint32_t kLargest = 32767;
    // Bytes after the buffer's spare byte that may be read, so that whoever reads a line
    // a word at a time needs no care at its end. They hold 0 bytes, never the file's.
    static constexpr uint32_t kReadSlack = 64;

    BufferedFile() = default;
    ~BufferedFile() { close(); }
    BufferedFile(const BufferedFile &) = delete;
    BufferedFile &operator=(const BufferedFile &) = delete;

    // Gets a buffer, then opens `dosName` for reading (and fills the buffer) or creates
    // or empties it for writing. isOpen() tells whether it worked.
    void open(const char *dosName, uint32_t capacity, uint16_t mode);
    bool isOpen() const { return handle_ != -1; }
    bool hasBuffer() const { return buffer_ != nullptr; }
    uint16_t capacity() const { return capacity_; }
    // Reading: the file's size when it was opened; 0 when it could not be opened.
    uint32_t fileSize() const { return fileSize_; }

    // ---- Reading ----
    // Refills the buffer from the current file position.
    void fill();
    // Back to the start of the file.
    void rewind();
    // Scans the next line and returns its length, or -1 at the end of the file (also
    // after a failed read or a line too long for the buffer). line() shows it.
    int32_t skipLine()
    {
        // Text reading within the buffer: the next LF is marked.
        if (mode_ != kTextReading || static_cast<int32_t>(bufferPos_) > lastIndex_)
            return skipLineSlowly();
        lineStart_ = buffer_ + bufferPos_;
        const uint32_t lf = lineFeedFrom(bufferPos_);
        size_t length = lf - bufferPos_;
        bufferPos_ = lf + 1;
        if (length > 0 && lineStart_[length - 1] == '\r')
            --length;
        lineLength_ = length;
        return static_cast<int32_t>(length);
    }
    // skipLine, then the line's bytes into `line` (empty at the end).
    int32_t readLine(String &line);
    // The line the last skipLine scanned, in place in the buffer: valid until the next
    // call that reads.
    std::string_view line() const { return {lineStart_, lineLength_}; }
    // The buffer after moving the file so that the byte at index r comes first (r = 0:
    // the buffer as it is); r becomes the index of the buffer's last valid byte (-1
    // when nothing is left).
    const char *windowAt(int32_t &r);
    // The index of the last valid byte of the buffer, -1 when it holds none.
    int32_t lastIndex() const { return lastIndex_; }
    // Text reading: how many lines the file has, judged from the lines in the buffer
    // (0 when nothing was read).
    uint32_t estimatedLines() const
    {
        if (mode_ != kTextReading || lastIndex_ < 0)
            return 0;
        uint64_t inBuffer = 0;
        for (uint32_t w = 0; w <= static_cast<uint32_t>(lastIndex_) / 64; ++w)
            inBuffer += static_cast<uint64_t>(__builtin_popcountll(lineFeeds_[w]));
        const uint64_t estimate = inBuffer * fileSize_ / (static_cast<uint64_t>(lastIndex_) + 1);
        return static_cast<uint32_t>(estimate < UINT32_MAX ? estimate : UINT32_MAX);
    }
    // True when the end of the file lies behind the buffer's content.
    bool atEndOfFile() const { return nextFilePos_ >= fileSize_; }
    // True once a line was met that does not fit in the buffer.
    bool lineTooLong() const { return lineTooLong_; }

    // ---- Writing ----
    // Appends one record; 0, or -1 when it was not taken (no file, or writing failed).
    int putRecord(std::string_view text, int kind)
    {
        // The usual record fits in the buffer as it stands.
        const size_t length = text.size();
        if (length + bufferPos_ + 2 >= capacity_ || handle_ == -1 || writeFailed_)
            return putRecordFlushingFirst(text, kind);
        char *p = placeRecord(buffer_ + bufferPos_, text.data(), length, kind, copyBytes);
        bufferPos_ = static_cast<uint32_t>(p - buffer_);
        return 0;
    }
    // putRecord of n values in turn: textAt(i) gives the i-th (a String, or null for an
    // empty record), whose text is copied by whole words (see String). 0, or -1 at the
    // first record not taken.
    template <typename TextAt>
    int putRecordsOf(size_t n, TextAt textAt, int kind)
    {
        // The words may reach 8 bytes past a record: into the slack at the most.
        static_assert(kReadSlack >= 8);
        static const String empty;
        char *p = buffer_ + bufferPos_;
        const char *const full = buffer_ + capacity_;
        const bool taking = handle_ != -1 && !writeFailed_;
        for (size_t i = 0; i < n; ++i) {
            const String *text = textAt(i);
            if (!text)
                text = &empty;
            const size_t length = static_cast<size_t>(text->length());
            if (p + length + 2 >= full || !taking) {
                bufferPos_ = static_cast<uint32_t>(p - buffer_);
                if (putRecordFlushingFirst(text->view(), kind) != 0)
                    return -1;
                p = buffer_ + bufferPos_;
                continue;
            }
            p = placeRecord(p, text->data(), length, kind, copyWords);
        }
        bufferPos_ = static_cast<uint32_t>(p - buffer_);
        return 0;
    }
    // Writes the waiting bytes; false when they could not be written.
    bool flush();
    // True once a write failed or the user gave up on a full disk.
    bool writeFailed() const { return writeFailed_; }

    // Flushes when writing, frees the buffer and closes the file. Safe to repeat.
    void close();

private:
    // putRecord when the buffer must be flushed first, or the record cannot be taken.
    int putRecordFlushingFirst(std::string_view text, int kind);
    // Writes bytes at the current file position, completing short writes and asking
    // the user while the disk is full; false when they could not all be written.
    bool writeAll(const char *bytes, uint32_t count);

    // Lays one record out at p, its bytes moved by `copy`; where the record ends.
    template <typename Copy>
    static char *placeRecord(char *p, const char *bytes, size_t length, int kind, Copy copy)
    {
        if (kind == kRecordCounted)
            *p++ = static_cast<char>(length & 0xFF);
        copy(p, bytes, length);
        p += length;
        if (kind == kRecordLine) {
            *p++ = '\r';
            *p++ = '\n';
        }
        return p;
    }
    // skipLine when the buffer must be filled first, or in raw reading.
    int32_t skipLineSlowly();
    // Where the next LF is at or after byte `from`, in text reading.
    uint32_t lineFeedFrom(uint32_t from) const
    {
        uint32_t w = from / 64;
        uint64_t bits = lineFeeds_[w] & (~uint64_t{0} << (from % 64));
        while (!bits)
            bits = lineFeeds_[++w];
        return w * 64 + static_cast<uint32_t>(__builtin_ctzll(bits));
    }
    // Marks the LFs of the buffer's content in lineFeeds_.
    void findLineFeeds();

    // Text reading: bit i of the buffer's LFs for byte i, made at each fill. A fill
    // leaves a LF at the buffer's last valid byte, so every search ends there at the
    // latest.
    uint64_t lineFeeds_[(kLargest + 1 + 63) / 64 + 1];
    const char *lineStart_ = nullptr;
    size_t lineLength_ = 0;
    int handle_ = -1;
    uint32_t fileSize_ = 0;
    uint32_t nextFilePos_ = 0;
    uint32_t bufferPos_ = 0;
    uint16_t capacity_ = 0;
    int32_t lastIndex_ = -1;
    char *buffer_ = nullptr;
    uint16_t mode_ = kTextReading;
    bool lineTooLong_ = false;
    bool writeFailed_ = false;
};

}  // namespace koltra

#endif
