#include "table/registry.h"

namespace koltra {

TableRegistry &TableRegistry::library()
{
    // Hidden visibility gives each library its own instance of this.
    static TableRegistry registry;
    return registry;
}

}  // namespace koltra
