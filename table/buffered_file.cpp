// BufferedFile: reading lines and writing records through one buffer (see the header).
#include "table/buffered_file.h"

#include <cerrno>
#include <cstring>

#include "host/byte_scan.h"
#include "platform/dos_view.h"
#include "platform/platform.h"
#include "table/disk_full.h"

namespace koltra {

namespace {
constexpr char kLineFeed = '\n';
constexpr char kReturn = '\r';
constexpr uint32_t kSmallest = 1024;
}  // namespace

void BufferedFile::open(const char *dosName, uint32_t capacity, uint16_t mode)
{
    close();
    handle_ = -1;
    fileSize_ = nextFilePos_ = bufferPos_ = 0;
    lastIndex_ = -1;
    lineTooLong_ = writeFailed_ = false;
    mode_ = mode;
    uint32_t size = capacity < kSmallest ? kSmallest : capacity > kLargest ? kLargest : capacity;
    // On shortage the buffer is halved while it was at least 1024 bytes: 32000 is
    // tried at 16000, 8000, 4000, 2000 and last 1000.
    for (;;) {
        buffer_ = static_cast<char *>(FarAlloc(size + 1 + kReadSlack));
        if (buffer_ || size < kSmallest)
            break;
        size /= 2;
    }
    if (buffer_)
        std::memset(buffer_ + size + 1, 0, kReadSlack);
    capacity_ = static_cast<uint16_t>(size);
    if (!buffer_) {
        mode_ = kTextReading;
        bufferPos_ = capacity_;
        return;
    }
    if (mode == kWriting) {
        handle_ = DosCreate(dosName);
        return;
    }
    handle_ = DosOpen(dosName, DOS_OPEN_READ);
    if (handle_ == -1)
        return;
    const int32_t end = DosSeek(handle_, 0, DOS_SEEK_END);
    if (end <= 0 || DosSeek(handle_, 0, DOS_SEEK_SET) != 0)
        return;  // size 0: the readers fail before reading
    fileSize_ = static_cast<uint32_t>(end);
    fill();
}

void BufferedFile::fill()
{
    bufferPos_ = 0;
    lastIndex_ = -1;
    if (handle_ == -1 || !buffer_)
        return;
    const int32_t n = DosRead(handle_, buffer_, capacity_);
    if (n <= 0) {
        // A failed read ends the file here, and so does a read of nothing: a file cut
        // while it is read, or one whose content is shorter than its size (files of
        // /proc and /sys), has no more lines, however large its size said it was.
        nextFilePos_ = fileSize_;
        return;
    }
    lastIndex_ = n - 1;
    if (mode_ == kTextReading && buffer_[n - 1] != kLineFeed) {
        if (static_cast<uint32_t>(n) < capacity_) {
            // The end of the file: its last line gets its line feed in the spare byte.
            buffer_[n] = kLineFeed;
            lastIndex_ = n;
        } else {
            const void *lf = nullptr;
            for (int32_t i = n - 1; i >= 0 && !lf; --i)
                if (buffer_[i] == kLineFeed)
                    lf = buffer_ + i;
            if (!lf) {
                // A line longer than the buffer cannot be read: the file ends here.
                lineTooLong_ = true;
                lastIndex_ = -1;
                nextFilePos_ = fileSize_;
                return;
            }
            lastIndex_ = static_cast<int32_t>(static_cast<const char *>(lf) - buffer_);
            // The cut line is read again, whole, by the next fill.
            DosSeek(handle_, static_cast<int32_t>(nextFilePos_ + lastIndex_ + 1), DOS_SEEK_SET);
        }
    }
    nextFilePos_ += static_cast<uint32_t>(lastIndex_ + 1);
    if (mode_ == kTextReading)
        findLineFeeds();
}

void BufferedFile::findLineFeeds()
{
    // Whole words up to the last valid byte: the slack covers what lies past it.
    static_assert(kReadSlack >= 64);
    const uint32_t words = static_cast<uint32_t>(lastIndex_) / 64 + 1;
    for (uint32_t w = 0; w < words; ++w) {
        lineFeeds_[w] = bytescan::Window64(buffer_ + 64 * w).equal(kLineFeed);
    }
}

void BufferedFile::rewind()
{
    nextFilePos_ = 0;
    if (handle_ == -1)
        return;
    DosSeek(handle_, 0, DOS_SEEK_SET);
    fill();
}

int32_t BufferedFile::skipLineSlowly()
{
    lineLength_ = 0;
    if (static_cast<int32_t>(bufferPos_) > lastIndex_) {
        if (atEndOfFile() || lineTooLong_)
            return -1;
        fill();
        if (lastIndex_ < 0)
            return -1;
    }
    lineStart_ = buffer_ + bufferPos_;
    const size_t left = static_cast<size_t>(lastIndex_ + 1) - bufferPos_;
    // Text filling leaves a LF at the end of the buffer; raw content may lack one, and
    // then the rest of the buffer is the line.
    const char *lf = mode_ == kTextReading ? buffer_ + lineFeedFrom(bufferPos_)
                                           : static_cast<const char *>(std::memchr(lineStart_, kLineFeed, left));
    size_t length = lf ? static_cast<size_t>(lf - lineStart_) : left;
    bufferPos_ += static_cast<uint32_t>(length + 1);
    if (length > 0 && lineStart_[length - 1] == kReturn && lf)
        --length;
    lineLength_ = length;
    return static_cast<int32_t>(length);
}

int32_t BufferedFile::readLine(String &line)
{
    const int32_t length = skipLine();
    if (length < 0)
        line.setLength(0);
    else
        line.assignBytes(lineStart_, length);
    return length;
}

const char *BufferedFile::windowAt(int32_t &r)
{
    if (r != 0) {
        nextFilePos_ -= static_cast<uint32_t>(lastIndex_ - r + 1);
        DosSeek(handle_, static_cast<int32_t>(nextFilePos_), DOS_SEEK_SET);
        fill();
    }
    r = lastIndex_;
    return buffer_;
}

bool BufferedFile::writeAll(const char *bytes, uint32_t count)
{
    while (count > 0) {
        const int32_t n = DosWrite(handle_, bytes, count);
        if (n > 0) {
            // A short write is followed by one for the rest.
            bytes += n;
            count -= static_cast<uint32_t>(n);
            continue;
        }
        if (n < 0 && errno == ENOSPC) {
            if (showDiskFullDialog())
                continue;  // the user freed space: the same bytes again
        }
        writeFailed_ = true;
        return false;
    }
    return true;
}

bool BufferedFile::flush()
{
    if (mode_ != kWriting || handle_ == -1 || writeFailed_) {
        bufferPos_ = 0;
        return !writeFailed_ && handle_ != -1;
    }
    const bool written = writeAll(buffer_, bufferPos_);
    bufferPos_ = 0;
    return written;
}

int BufferedFile::putRecordFlushingFirst(std::string_view text, int kind)
{
    const uint32_t length = static_cast<uint32_t>(text.size());
    if (handle_ == -1 || writeFailed_)
        return -1;
    bool direct = false;
    if (length + bufferPos_ + 2 >= capacity_) {
        if (!flush())
            return -1;
        // Longer than the buffer takes: the bytes go to the file directly, after what
        // waits before them.
        direct = length + 2 >= capacity_;
    }
    if (kind == kRecordCounted)
        buffer_[bufferPos_++] = static_cast<char>(length & 0xFF);
    if (direct) {
        if (!flush() || !writeAll(text.data(), length))
            return -1;
    } else {
        if (length > 0)
            std::memcpy(buffer_ + bufferPos_, text.data(), length);
        bufferPos_ += length;
    }
    if (kind == kRecordLine) {
        buffer_[bufferPos_++] = kReturn;
        buffer_[bufferPos_++] = kLineFeed;
    }
    return 0;
}

void BufferedFile::close()
{
    if (mode_ == kWriting && handle_ != -1 && bufferPos_ > 0)
        flush();
    if (buffer_)
        FarFree(buffer_, static_cast<size_t>(capacity_) + 1 + kReadSlack);
    buffer_ = nullptr;
    if (handle_ != -1 && DosClose(handle_) != 0 && mode_ == kWriting)
        writeFailed_ = true;  // the last bytes may not have reached the disk
    handle_ = -1;
    bufferPos_ = 0;
    lastIndex_ = -1;
}

}  // namespace koltra
