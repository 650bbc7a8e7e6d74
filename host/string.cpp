// String operations. Every growth follows one sequence: allocate new, copy old, copy
// the new part, release old - so appending a value to itself is safe.
#include "host/string.h"

#include <cstring>

#include "platform/platform.h"

namespace koltra {

namespace {
// The length of a text operand of a concatenation or append; a text that is too long
// makes the result too long as well, which leaves it empty.
int operandLength(const char *text)
{
    const int n = String::textLength(text);
    // Mapping kTooLong to kMaxLength + 1 pushes any sum past the limit, so joined's withLength is
    // refused and the result is empty: "abc" plus a 40000-byte text asks for 3 + 32768 bytes and
    // gives the empty value.
    return n == String::kTooLong ? String::kMaxLength + 1 : n;
}
}  // namespace

int String::textLength(const char *text)
{
    if (!text)
        return 0;
    // Reading at most kMaxLength + 1 bytes stops a 32767-byte text at its 0, and marks a longer
    // one as kTooLong after 32768 bytes, without scanning the rest of it.
    const size_t n = strnlen(text, static_cast<size_t>(kMaxLength) + 1);
    return n > static_cast<size_t>(kMaxLength) ? kTooLong : static_cast<int>(n);
}

std::string_view String::textView(const char *text)
{
    const int n = textLength(text);
    return n == kTooLong ? std::string_view() : std::string_view(text, static_cast<size_t>(n));
}

char *String::allocate(int n)
{
    // A length of 0 or one over the limit gives null without counting a refusal; only a heap
    // failure counts.
    if (n < 1 || n > kMaxLength)
        return nullptr;
    auto *p = static_cast<char *>(FarAlloc(static_cast<size_t>(n) + 1));
    if (!p)
        ++refusedRequests_;
    return p;
}

void String::free(char *data, int capacity)
{
    // Capacity 0 marks the shared or a borrowed buffer, neither of which is freed. The size passed
    // matches allocate's n + 1.
    if (capacity > 0 && data)
        FarFree(data, static_cast<size_t>(capacity) + 1);
}

String::String(String &&other) noexcept : data_(other.data_), length_(other.length_), capacity_(other.capacity_)
{
    // The moved-from value is left on this library's shared buffer with capacity 0, so its
    // destructor frees nothing.
    other.data_ = sharedEmptyText_;
    other.length_ = other.capacity_ = 0;
}

String &String::operator=(String &&other) noexcept
{
    // Without this guard, a self-move would free the buffer in release() and then adopt the freed
    // pointer.
    if (this != &other) {
        release();
        adopt(other.data_, other.length_, other.capacity_);
        other.data_ = sharedEmptyText_;
        other.length_ = other.capacity_ = 0;
    }
    return *this;
}

void String::adopt(char *data, int length, int capacity) noexcept
{
    data_ = data;
    length_ = static_cast<int16_t>(length);
    capacity_ = static_cast<int16_t>(capacity);
}



bool String::usesSharedEmpty() const { return data_ == sharedEmptyText_; }

String String::fromText(const char *text)
{
    const int n = textLength(text);
    return n == kTooLong ? String() : fromBytes(text, n);
}

String String::fromBytes(const char *bytes, int n)
{
    String s = withLength(n);
    // length_ is 0 when n was 0 or the allocation was refused, and then nothing is copied.
    if (s.length_ > 0)
        std::memcpy(s.data_, bytes, static_cast<size_t>(s.length_));
    return s;
}

String String::withLength(int n)
{
    String s;
    if (char *p = allocate(n)) {
        // Only the terminating 0 is written; bytes 0 to n - 1 are left for the caller to fill.
        p[n] = 0;
        s.adopt(p, n, n);
    }
    return s;
}

String String::repeated(char c, int n)
{
    String s = withLength(n);
    if (s.length_ > 0)
        std::memset(s.data_, c, static_cast<size_t>(s.length_));
    return s;
}

String String::fromRange(const String &source, int start, int count, int extra)
{
    String s = withLength(count + extra);
    // Example: fromRange(s, 2, 3, 1) gives length 4, with s's bytes 2 to 4 first and one byte left
    // unfilled.
    if (s.length_ > 0 && count > 0)
        std::memcpy(s.data_, source.data_ + start, static_cast<size_t>(count));
    return s;
}

void String::assignBytes(const char *bytes, int n)
{
    // An impossible length leaves the value empty, and no refusal is counted.
    if (n > kMaxLength || n < 0) {
        release();
        return;
    }
    // A capacity-0 value, whether shared or borrowed, always takes a buffer of its own here once n
    // > 0.
    if (capacity_ < n) {
        release();
        char *p = allocate(n);
        // The old buffer is already released, so a refusal leaves the value empty.
        if (!p)
            return;
        adopt(p, 0, n);
    }
    if (n > 0)
        std::memmove(data_, bytes, static_cast<size_t>(n));
    // The shared buffer already holds its 0 and must never be written.
    if (capacity_ > 0)
        data_[n] = 0;
    length_ = static_cast<int16_t>(n);
}

void String::appendBytes(const char *bytes, int n)
{
    if (n <= 0)
        return;
    // The sum fits an int even at 2 x 32767. Past the limit allocate refuses, so 30000 + 5000
    // bytes empties the value.
    int total = length_ + n;
    if (total > capacity_) {
        char *p = allocate(total);
        if (!p) {
            release();
            return;
        }
        std::memcpy(p, data_, static_cast<size_t>(length_));
        std::memcpy(p + length_, bytes, static_cast<size_t>(n));
        p[total] = 0;
        free(data_, capacity_);
        adopt(p, total, total);
        return;
    }
    // memmove, because bytes may lie inside this buffer's own text. A capacity-0 value never
    // reaches here, since total > 0 exceeds its capacity.
    std::memmove(data_ + length_, bytes, static_cast<size_t>(n));
    data_[total] = 0;
    length_ = static_cast<int16_t>(total);
}

void String::append(const char *text)
{
    const int n = textLength(text);
    // A text too long to be held empties the value instead of being cut.
    if (n == kTooLong)
        release();
    else
        appendBytes(text, n);
}

void String::append(char c) { appendBytes(&c, 1); }

void String::append(const String &s) { appendBytes(s.data_, s.length_); }

void String::reserve(int n)
{
    if (n < length_)
        n = length_;
    if (n == 0) {
        release();
        return;
    }
    // A new buffer is taken even when the capacity is already n. A refusal loses the old text as
    // well.
    char *p = allocate(n);
    if (!p) {
        release();
        return;
    }
    std::memcpy(p, data_, static_cast<size_t>(length_));
    p[length_] = 0;
    int len = length_;
    free(data_, capacity_);
    adopt(p, len, n);
}

char *String::getBuffer(int n)
{
    if (capacity_ < n) {
        // When the heap refuses, reserve has emptied the value, so the check below returns null.
        reserve(n);
        if (capacity_ < n)
            return nullptr;
    }
    return data_;
}

void String::setLength(int n)
{
    // Bytes before the first 0, looked for among the capacity bytes only: a caller may
    // fill the buffer to its capacity, and the byte after that need not hold a 0.
    if (n == -1)
        n = static_cast<int>(strnlen(data_, static_cast<size_t>(capacity_)));
    // Never past the buffer: the shared buffer holds only its terminating 0.
    if (n < 0)
        n = 0;
    if (n > capacity_)
        n = capacity_;
    length_ = static_cast<int16_t>(n);
    if (capacity_ > 0)
        data_[n] = 0;
}

namespace {
String joined(const char *a, int na, const char *b, int nb)
{
    // Both operands empty, a sum over the limit or a refusal leave s empty, and the copies are
    // skipped.
    String s = String::withLength(na + nb);
    if (s.length() == 0)
        return s;
    if (na > 0)
        std::memcpy(s.data(), a, static_cast<size_t>(na));
    if (nb > 0)
        std::memcpy(s.data() + na, b, static_cast<size_t>(nb));
    return s;
}
}  // namespace

String operator+(const String &a, const String &b) { return joined(a.data(), a.length(), b.data(), b.length()); }
String operator+(const String &a, const char *b) { return joined(a.data(), a.length(), b, operandLength(b)); }
String operator+(const char *a, const String &b) { return joined(a, operandLength(a), b.data(), b.length()); }
String operator+(const String &a, char b) { return joined(a.data(), a.length(), &b, 1); }
String operator+(char a, const String &b) { return joined(&a, 1, b.data(), b.length()); }

}  // namespace koltra
