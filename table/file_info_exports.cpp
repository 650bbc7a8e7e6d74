// Exports of the file-information table: the table itself, the condensed version and
// the full path where a file was found.
#include "host/frame.h"
#include "koltra.h"
#include "system/system_info.h"
#include "table/file_info.h"
#include "table/table.h"
#include "table/table_frame.h"

using namespace koltra;

namespace {

// The places the search looks after the name itself, held for one export call: the
// system directory as SYSINFO gives it (code 8, with its final backslash) and the PATH
// elements in a table of the environment export's making, destroyed with this object.
class SearchPlacesOfTheCall {
public:
    SearchPlacesOfTheCall() : systemDirectory_(sysInfoText(8))
    {
        path_ = ITABENVSTRING("PATH");  // 0 when there is no PATH
        places_.systemDirectory = systemDirectory_.view();
        places_.folders = path_ ? frame::tableOrRaise(path_) : nullptr;
    }
    ~SearchPlacesOfTheCall()
    {
        if (path_)
            ITABDELETE(&path_);
    }
    SearchPlacesOfTheCall(const SearchPlacesOfTheCall &) = delete;
    SearchPlacesOfTheCall &operator=(const SearchPlacesOfTheCall &) = delete;

    const SearchPlaces &places() const { return places_; }

private:
    String systemDirectory_;
    KoltraTable path_ = nullptr;
    SearchPlaces places_;
};

// The information table of a file, destroyed with this object; null when not found.
class FoundFile {
public:
    explicit FoundFile(const char *fileName)
    {
        const SearchPlacesOfTheCall search;
        table_ = fileInfo(String::fromText(fileName), search.places());
    }
    ~FoundFile() { Table::destroy(table_); }
    FoundFile(const FoundFile &) = delete;
    FoundFile &operator=(const FoundFile &) = delete;

    Table *get() const { return table_; }
    Table *release()
    {
        Table *t = table_;
        table_ = nullptr;
        return t;
    }

private:
    Table *table_ = nullptr;
};

}  // namespace

extern "C" {

KoltraTable ITABFILEINFO(const char *fileName)
{
    return frame::withTexts({fileName}, [&] { return frame::handle(FoundFile(fileName).release()); });
}

HostString FILEGETVERSION(const char *fileName)
{
    return frame::withTexts({fileName}, [&] {
        const FoundFile found(fileName);
        const Table *t = found.get();
        return frame::newHostString(t ? condensedVersion(t->cellText(3, 2), t->cellText(4, 2)) : String());
    });
}

HostString FILEFINDPATH(const char *fileName)
{
    return frame::withTexts({fileName}, [&] {
        const FoundFile found(fileName);
        const Table *t = found.get();
        return frame::newHostString(t ? String::fromView(t->cellText(2, 2)) + String::fromView(t->cellText(1, 2)) : String());
    });
}

}  // extern "C"
