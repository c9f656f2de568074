// The arm frame that every vt150 gun shares, and the gun kinds.
#include "bosses/vt150_attacks.h"
#include "bosses/vt150_unit.h"

namespace vt150 {

CTask* NewGun(int /*kind*/, int /*slot*/, int32_t /*x*/, int32_t /*y*/) {
    return nullptr;
}

} // namespace vt150
