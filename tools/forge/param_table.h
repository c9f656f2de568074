// What every unit's parameter table shares: a row per block field with its value in each column (EASY,
// NORMAL, HARD, then the unit's missions) and what it does; the column of a difficulty or a mission; and a
// list of the rules a column breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "play/mission.h"

namespace forge {

// 16.16 from a decimal value.
constexpr int32_t Px(double value) {
    return static_cast<int32_t>(value * 65536.0);
}

// The first three columns of every table.
inline constexpr int PARAM_EASY = 0;
inline constexpr int PARAM_NORMAL = 1;
inline constexpr int PARAM_HARD = 2;

template <int Columns> struct ParamRow {
    int mIndex;
    int32_t mValue[Columns];
    const char* mWhat;
};

// A mission's stage id and the column its block comes from.
struct MissionColumn {
    int mStageId;
    int mColumn;
};

// The values of a column, one per field of a block of fieldCount fields; fields no row names are 0. A
// column outside the table reads NORMAL.
template <int Columns, size_t Rows>
std::vector<int32_t> ParamColumn(const ParamRow<Columns> (&table)[Rows], int fieldCount, int column) {
    std::vector<int32_t> values(static_cast<size_t>(fieldCount), 0);
    if (column < 0 || column >= Columns) {
        column = PARAM_NORMAL;
    }
    for (const ParamRow<Columns>& row : table) {
        if (row.mIndex >= 0 && row.mIndex < fieldCount) {
            values[static_cast<size_t>(row.mIndex)] = row.mValue[column];
        }
    }
    return values;
}

// The column of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder: the
// mission's own column when the list names its stage, NORMAL for any other mission or difficulty.
inline int ParamColumnFor(int difficulty, int missionIndex, std::initializer_list<MissionColumn> missions) {
    if (missionIndex >= 0 && missionIndex < MISSION_COUNT) {
        for (const MissionColumn& mission : missions) {
            if (gaMissionOrder[missionIndex] == mission.mStageId) {
                return mission.mColumn;
            }
        }
        return PARAM_NORMAL;
    }
    if (difficulty >= PARAM_EASY && difficulty <= PARAM_HARD) {
        return difficulty;
    }
    return PARAM_NORMAL;
}

// Collects the rules a column breaks: Need(holds, what) keeps what when holds is false.
class ParamProblems {
public:
    explicit ParamProblems(std::vector<int32_t> values) : m_values(std::move(values)) {}

    int32_t operator()(int index) const {
        return index >= 0 && static_cast<size_t>(index) < m_values.size()
                   ? m_values[static_cast<size_t>(index)]
                   : 0;
    }
    void Need(bool holds, const char* what) {
        if (!holds) {
            m_problems.emplace_back(what);
        }
    }
    // Each field at least 1: waits, lengths, turn steps and periods, so attacks end and nothing divides by 0.
    void NeedPositive(std::initializer_list<int> indices, const char* what) {
        for (int index : indices) {
            Need((*this)(index) >= 1, what);
        }
    }
    // The minion count the kill list can hold.
    void NeedMinions(int index, int limit) {
        Need((*this)(index) >= 1 && (*this)(index) <= limit,
             "minions: at least one, at most the kill list holds");
    }
    const std::vector<std::string>& List() const { return m_problems; }

private:
    std::vector<int32_t> m_values;
    std::vector<std::string> m_problems;
};

} // namespace forge
