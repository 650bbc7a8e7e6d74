// TableRegistry: the chain of a library's live tables, oldest at the head. Each
// library has its own; a table records which one it is linked into, so either library
// can unlink it.
#ifndef KOLTRA_TABLE_REGISTRY_H
#define KOLTRA_TABLE_REGISTRY_H

#include <cstdint>

namespace koltra {

class Table;

struct TableRegistry {
    Table *head = nullptr;
    Table *tail = nullptr;
    int32_t count = 0;

    // This library's registry.
    static TableRegistry &library();
};

}  // namespace koltra

#endif
