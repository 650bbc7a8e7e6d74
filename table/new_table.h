// A table an export is making for the program: destroyed when the export leaves
// early, handed over with release() when it succeeds.
#ifndef KOLTRA_TABLE_NEW_TABLE_H
#define KOLTRA_TABLE_NEW_TABLE_H

#include "table/table.h"

namespace koltra {

class NewTable {
public:
    NewTable() : table_(Table::create()) {}
    ~NewTable() { Table::destroy(table_); }
    NewTable(const NewTable &) = delete;
    NewTable &operator=(const NewTable &) = delete;

    // Null when the heap refused the table.
    Table *get() const { return table_; }
    Table &operator*() const { return *table_; }
    Table *operator->() const { return table_; }
    // The table, now the caller's.
    Table *release()
    {
        Table *t = table_;
        table_ = nullptr;
        return t;
    }

private:
    Table *table_;
};

}  // namespace koltra

#endif
