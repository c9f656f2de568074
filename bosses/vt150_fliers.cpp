// The boss's own attacks: the edge runner and the two diving fliers.
#include "bosses/vt150_attacks.h"
#include "bosses/vt150_unit.h"

namespace vt150 {

CTask* NewFlier(uint32_t /*bit*/, int32_t /*x*/, int32_t /*y*/, int32_t /*angle*/) {
    return nullptr;
}

} // namespace vt150
