// The minion interface every boss unit shares.
#pragma once

#include <cstdint>

#include "runtime/task_list.h"

// A minion of a boss unit: a task owned by its boss, updated and kept in drawing order by UpdateMinions.
class CMinion : public CTask {
public:
    // The key of the drawing order: the minion's y position.
    virtual int32_t GetSortKey() { return m_y; }

    int32_t m_x = 0; // 16.16
    int32_t m_y = 0; // 16.16
};
