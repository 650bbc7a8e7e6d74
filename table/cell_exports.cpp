// Exports that create, delete, fill, read and measure tables and walk the chain.
#include "host/frame.h"
#include "koltra.h"
#include "table/table.h"
#include "table/table_frame.h"
#include "text/convert.h"

using namespace koltra;

namespace {

// A table the chain-walking exports build on their own stack to find this library's
// registry; it links itself at the tail and is never counted, returned or deleted.
class RegistryProbe {
public:
    TableRegistry &registry() { return *probe_.registry(); }
    const Table *self() const { return &probe_; }

private:
    Table probe_;
};

Table *newTable(int16_t lines, int16_t columns)
{
    if (lines != 0)
        return Table::create(static_cast<uint16_t>(lines), static_cast<uint16_t>(columns));
    // Only the title line: made with one line, which is then dropped again, leaving two
    // null slots, as removing the last line would.
    Table *t = Table::create(1, static_cast<uint16_t>(columns));
    if (t && t->hasSlots())
        t->adoptSlots(t->slots(), 0, 1);
    return t;
}

// Puts a number's text into a cell; the text is made on the stack, so that a refused
// allocation can leave the cell as it was but never write an empty or partial number.
void putNumber(KoltraTable h, int16_t line, int16_t column, const NumberText &text)
{
    frame::onTable(h, [&](Table &t) { t.putCell(line, column, text.view()); });
}

}  // namespace

extern "C" {

KoltraTable ITABNEW(int16_t lines, int16_t columns)
{
    return frame::guarded([&] { return frame::handle(newTable(lines, columns)); });
}

KoltraTable ITABNEWARRAY(int16_t lines) { return ITABNEW(lines, 1); }

int16_t ITABDELETE(KoltraTable *table)
{
    if (!table) {
        frame::raise(frame::kErrorBadHandle);
        return 0;
    }
    return frame::onTable(*table, [&](Table &t) -> int16_t {
        Table::destroy(&t);
        *table = nullptr;
        return 0;
    });
}

void ITABPUT(KoltraTable h, int16_t line, int16_t column, const char *text)
{
    // The cell copies the text: no String of the argument is needed first. A text too
    // long to be held leaves the cell as it was.
    frame::onTable(h, [&](Table &t) {
        if (frame::textsFit({text}))
            t.putCell(line, column, frame::textArg(text));
    });
}

void ITABPUTLINE(KoltraTable h, int16_t line, const char *text) { ITABPUT(h, line, 1, text); }

void ITABPUTINT(KoltraTable h, int16_t line, int16_t column, int16_t value)
{
    putNumber(h, line, column, longText(value));
}

void ITABPUTLONG(KoltraTable h, int16_t line, int16_t column, int32_t value)
{
    putNumber(h, line, column, longText(value));
}

void ITABPUTREAL(KoltraTable h, int16_t line, int16_t column, const double *value)
{
    frame::onTable(h, [&](Table &t) {
        if (value)
            t.putCell(line, column, realText(*value, -1).view());
    });
}

HostString ITABGET(KoltraTable h, int16_t line, int16_t column)
{
    return frame::onTable(h, [&](Table &t) { return frame::newHostString(t.cellText(line, column)); });
}

HostString ITABGETLINE(KoltraTable h, int16_t line) { return ITABGET(h, line, 1); }

// The numeric reads parse the cell where it lies (its bytes are always followed by a
// 0; an unallocated cell reads as null): nothing is allocated, so nothing can be refused.
int16_t ITABGETINT(KoltraTable h, int16_t line, int16_t column)
{
    return frame::onTable(h, [&](Table &t) { return textToInt(t.cellText(line, column).data()); });
}

int32_t ITABGETLONG(KoltraTable h, int16_t line, int16_t column)
{
    return frame::onTable(h, [&](Table &t) { return textToLong(t.cellText(line, column).data()); });
}

double ITABGETREAL(KoltraTable h, int16_t line, int16_t column)
{
    return frame::onTable(h, [&](Table &t) { return textToReal(t.cellText(line, column).data()); });
}

int16_t ITABGETNUMLINES(KoltraTable h)
{
    return frame::onTable(h, [](Table &t) { return static_cast<int16_t>(t.lines()); });
}

int16_t ITABGETNUMCOLUMNS(KoltraTable h)
{
    return frame::onTable(h, [](Table &t) { return static_cast<int16_t>(t.columns()); });
}

int32_t ITABGETSIZE(KoltraTable h)
{
    return frame::onTable(h, [](Table &t) { return t.sizeInBytes(); });
}

int16_t ITABGETCOLWIDTH(KoltraTable h, int16_t column)
{
    return frame::onTable(h, [&](Table &t) { return t.columnWidth(column); });
}

int32_t ITABUSED(void)
{
    return frame::guarded([] {
        RegistryProbe probe;
        return probe.registry().count - 1;
    });
}

KoltraTable ITABCHAINGETFIRST(void)
{
    return frame::guarded([] {
        RegistryProbe probe;
        Table *head = probe.registry().head;
        return head == probe.self() ? nullptr : frame::handle(head);
    });
}

KoltraTable ITABCHAINGETNEXT(KoltraTable h)
{
    // No error for 0 or a dead handle: the walk simply ends.
    if (!frame::isLive(h))
        return nullptr;
    return frame::handle(frame::tableOrRaise(h)->next());
}

int32_t ITABDELETEALL(void)
{
    return frame::guarded([] {
        RegistryProbe probe;
        TableRegistry &registry = probe.registry();
        int32_t any = 0;
        while (registry.head != probe.self()) {
            Table::destroy(registry.head);
            any = 1;
        }
        return any;
    });
}

}  // extern "C"
