// String: the counted byte string used for every text inside the libraries - text
// arguments, table cells and text results.
//
// Layout and policy are shared by both deliverables, since a cell made by one may be
// released by the other:
//  - data points to capacity + 1 bytes from the far heap; byte `length` is always 0.
//  - Every empty value without a buffer of its own shares one static one-byte buffer
//    and has capacity 0. A value may also borrow bytes it does not own (borrow: a
//    table cell's text inside its line block), again with capacity 0. Release goes by
//    capacity (0 = nothing to free), not by comparing addresses: each library has its
//    own copy of the shared buffer. Any change to a borrowed value's text takes a
//    buffer of its own first, since capacity 0 holds nothing.
//  - Growth is exact: a buffer is allocated for exactly the new length + 1, never with
//    slack, so capacity equals length after every operation that allocated.
//  - No value exceeds kMaxLength bytes. A request that the heap refuses or that would
//    exceed the limit leaves the value empty; nothing is written through null.
//  - Every request the heap refuses is counted (refusals()), so that the export frame
//    can tell a result built after a refusal - an empty piece standing in for a text,
//    a number read from nothing - and give the neutral result instead.
//  - A C text longer than kMaxLength bytes cannot be held; textLength() is the one
//    measure of a C text everywhere, and such a text is refused, never cut.
//  - Every buffer, the shared empty one included, may be read up to the multiple of 8
//    at or after length + 1 (a far-heap block owns its bytes up to there), so that
//    copies of a value's text can move whole words (copyWords).
//
// Operations that may move the buffer: assignBytes, append, reserve, getBuffer.
#ifndef KOLTRA_HOST_STRING_H
#define KOLTRA_HOST_STRING_H

#include <cstdint>
#include <string_view>

namespace koltra {

class String {
public:
    static constexpr int kMaxLength = 32767;
    // textLength() of a C text that cannot be held.
    static constexpr int kTooLong = -1;

    // Bytes before the first 0 (null counts as empty), reading at most kMaxLength + 1
    // bytes; kTooLong when the text is longer than kMaxLength.
    static int textLength(const char *text);
    // The bytes of a C text by that measure, read in place: null and a text too long
    // to be held read as empty.
    static std::string_view textView(const char *text);
    // How many allocations the heap has refused this library's Strings so far; it only
    // grows. Each library has its own count, as it has its own copy of this class.
    static uint32_t refusals() { return refusedRequests_; }
    // Counts a refusal met by an owner of other far-heap blocks that hold Strings (a
    // table's line block), so that the frame sees it as well.
    static void countRefusal() { ++refusedRequests_; }

    String() noexcept : data_(sharedEmptyText_), length_(0), capacity_(0) {}  // the empty value (makeEmpty)
    ~String() { release(); }
    String(String &&other) noexcept;
    String &operator=(String &&other) noexcept;
    String(const String &) = delete;
    String &operator=(const String &) = delete;

    // Bytes before the first 0; null counts as empty, a text that is too long gives the
    // empty value.
    static String fromText(const char *text);
    // n bytes, which may include 0 bytes.
    static String fromBytes(const char *bytes, int n);
    static String fromView(std::string_view v) { return fromBytes(v.data(), static_cast<int>(v.size())); }
    // n bytes for the caller to fill, byte n = 0.
    static String withLength(int n);
    // n copies of c; n < 1 gives the empty value.
    static String repeated(char c, int n);
    // count bytes of s from offset start, then extra bytes for the caller to fill.
    // No bounds are tested against s's length: callers keep start + count inside it.
    static String fromRange(const String &s, int start, int count, int extra = 0);
    // A whole copy.
    String copy() const { return fromRange(*this, 0, length_); }

    void makeEmpty() noexcept
    {
        data_ = sharedEmptyText_;
        length_ = capacity_ = 0;
    }
    // Copies n bytes in; keeps the buffer when its capacity suffices.
    void assignBytes(const char *bytes, int n);
    void assign(const String &s) { assignBytes(s.data_, s.length_); }
    void append(const char *text);
    void append(char c);
    void append(const String &s);
    void appendBytes(const char *bytes, int n);
    // Exact capacity n (not below length), text kept.
    void reserve(int n);
    // Capacity at least n; returns the buffer for the caller to write into. Null when
    // refused (the value is then empty).
    char *getBuffer(int n);
    // length = n (n = -1: bytes before the first 0, at most the capacity); capacity is not
    // changed.
    void setLength(int n);
    // Frees the buffer unless it is the shared one; the value becomes empty.
    void release() noexcept
    {
        if (capacity_ > 0)
            free(data_, capacity_);
        makeEmpty();
    }
    // Points at n bytes followed by a 0 that the value does not own (capacity 0), such
    // as a text laid out in the line block that holds the value; they must outlive it.
    // The value must hold no buffer of its own.
    void borrow(const char *text, int n) noexcept
    {
        data_ = const_cast<char *>(text);
        length_ = static_cast<int16_t>(n);
        capacity_ = 0;
    }
    // A far-heap buffer of exactly n + 1 bytes (1 <= n <= kMaxLength) for adoptExact;
    // null when refused, which counts as a refused request.
    static char *allocateExact(int n) { return allocate(n); }
    // Takes over a buffer from allocateExact holding n bytes and a 0. The value must
    // hold no buffer of its own.
    void adoptExact(char *buffer, int n) noexcept
    {
        data_ = buffer;
        length_ = capacity_ = static_cast<int16_t>(n);
    }

    const char *data() const { return data_; }
    char *data() { return data_; }
    int16_t length() const { return length_; }
    int16_t capacity() const { return capacity_; }
    bool empty() const { return length_ == 0; }
    std::string_view view() const { return {data_, static_cast<size_t>(length_)}; }
    // As std::string does, so that operations on bytes take Strings and C texts alike.
    operator std::string_view() const { return view(); }
    unsigned char at(int i) const { return static_cast<unsigned char>(data_[i]); }

    // True when the value uses the shared empty buffer (for tests).
    bool usesSharedEmpty() const;

private:
    // Allocates exactly n + 1 bytes (n >= 1); null when refused or n is too long.
    static char *allocate(int n);
    static void free(char *data, int capacity);
    void adopt(char *data, int length, int capacity) noexcept;

    static inline uint32_t refusedRequests_ = 0;
    // The one buffer shared by every empty value of this library; never freed.
    alignas(8) static inline char sharedEmptyText_[8] = {};

    char *data_;
    int16_t length_;
    int16_t capacity_;
};

// Concatenation: a new value of exactly the summed length, operands unchanged.
String operator+(const String &a, const String &b);
String operator+(const String &a, const char *b);
String operator+(const char *a, const String &b);
String operator+(const String &a, char b);
String operator+(char a, const String &b);

}  // namespace koltra

#endif
