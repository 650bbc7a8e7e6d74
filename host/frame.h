// The export frame: what every export does around its operation.
//
//  1. A table handle that is 0 or not a live table (of either library) raises runtime
//     error 420 and the export returns its neutral result without touching anything.
//  2. A text argument longer than String::kMaxLength cannot be held: the export gives
//     its neutral result and changes nothing (withTexts, textsFit). The others become
//     Strings (String::fromText, null counts as empty), or are read in place (textArg)
//     where the operation only reads them.
//  3. The internal operation runs.
//  4. A text result goes to host service 79 (bytes and length, not capacity).
//  5. Every String is released on every path (they are RAII values).
// No exception crosses the C boundary: one that escapes an operation ends in the
// neutral result. Nor does a result built after the heap refused a String: a piece
// that came back empty would make a plausible wrong answer (spaces for a text, 0 for a
// number), so a call during which any request was refused gives the neutral result.
#ifndef KOLTRA_HOST_FRAME_H
#define KOLTRA_HOST_FRAME_H

#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <utility>

#include "host/string.h"
#include "koltra_abi.h"

namespace koltra {

class Table;

namespace frame {

// Runtime errors raised through host service 85.
enum Error : int16_t {
    kErrorBadHandle = 420,
    kErrorInsertFailed = 51,
    kErrorInvalidDate = 290,
    kErrorDiskFull = 17,
};

void raise(int16_t error);

// A text argument that the operation only reads, without copying it (null = empty).
inline std::string_view textArg(const char *text) { return text ? std::string_view(text) : std::string_view(); }

// Host service 79.
HostString text(std::string_view bytes);
inline HostString text(const String &s) { return text(s.view()); }

// Table handles are made by the platform (a slot and its generation), not the
// table's address: a handle stays dead once its table is gone, even when a new table
// takes the old one's place in memory.
// The live table behind a handle, or null after raising error 420.
Table *table(KoltraTable handle);
// True when the handle is a live table of either library; raises nothing.
bool isLive(KoltraTable handle);
// The handle of a table, for results; null for null.
KoltraTable handle(Table *t);

template <class R>
R neutral()
{
    if constexpr (std::is_void_v<R>)
        return;
    else if constexpr (std::is_same_v<R, HostString>)
        return text(std::string_view());
    else
        return R{};
}

// Deletes a table an export made but may not hand out (a String was refused while it
// was filled, so a cell may be missing); null does nothing.
void discardTable(KoltraTable handle);

// True when every text can be held (String::textLength is not kTooLong).
bool textsFit(std::initializer_list<const char *> texts);

// The span of one export call, for telling whether the heap refused a String during
// it. Calls nest (one export may call another); each span sees its own.
class Call {
public:
    Call() noexcept : start_(String::refusals()), outer_(current_) { current_ = this; }
    ~Call() { current_ = outer_; }
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;
    bool refused() const { return String::refusals() != start_; }
    // The innermost call running, or null outside every export.
    static const Call *current() { return current_; }

private:
    uint32_t start_;
    Call *outer_;
    static inline Call *current_ = nullptr;
};

// True when the heap has refused a String during the export running now; an export
// that raises a runtime error for what it read asks this first, since a refusal, not
// the program's input, may have made the input look wrong.
inline bool refused() { return Call::current() && Call::current()->refused(); }

// Runs an export's body. An exception that escapes, or a String the heap refused on
// the way, gives the neutral result (a host string or a table already made is freed).
template <class F>
auto guarded(F &&body) noexcept -> decltype(body())
{
    using R = decltype(body());
    Call call;
    try {
        if constexpr (std::is_void_v<R>) {
            body();
        } else {
            R result = body();
            if (!call.refused())
                return result;
            if constexpr (std::is_same_v<R, HostString>)
                HostStringFree(result);
            else if constexpr (std::is_same_v<R, KoltraTable>)
                discardTable(result);
        }
    } catch (...) {
    }
    return neutral<R>();
}

// guarded() for an export with text arguments: when one of them is too long to be
// held, the neutral result without running the body.
template <class F>
auto withTexts(std::initializer_list<const char *> texts, F &&body) noexcept -> decltype(body())
{
    using R = decltype(body());
    if (!textsFit(texts))
        return neutral<R>();
    return guarded(static_cast<F &&>(body));
}

// Steps 1 and 3 for an export that takes a table handle.
template <class F>
auto onTable(KoltraTable h, F &&body) noexcept -> decltype(body(std::declval<Table &>()))
{
    using R = decltype(body(std::declval<Table &>()));
    Table *t = table(h);
    if (!t)
        return neutral<R>();
    return guarded([&]() -> R { return body(*t); });
}

}  // namespace frame
}  // namespace koltra

#endif
