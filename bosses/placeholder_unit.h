// The placeholder boss unit: it stands in every gaBossUnit row whose own unit is not written yet, so every
// stage can be entered. For now it loads nothing, frees nothing and creates no boss.
#pragma once

class TaskList;

namespace placeholder {

void Load();
void Release();
// Adds nothing to the list yet.
void CreateBoss(TaskList* list);

} // namespace placeholder
