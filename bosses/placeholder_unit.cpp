#include "bosses/placeholder_unit.h"

namespace placeholder {

void Load() {}

void Release() {}

void CreateBoss(TaskList* /*list*/) {}

} // namespace placeholder
