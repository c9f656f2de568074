// The harmful objects of every boss unit and where each one hurts, and the unit's sets made with masks and
// the origins of their mask windows, for the harm test that runs over all sixteen units.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bosses/unit_resources.h"
#include "platform/types.h"
#include "runtime/task_list.h"

namespace testing_support {

// How an object hurts: the marker it touches whether it cuts or not, or only the cutting marker (a boss
// body or a field minion); both hurt the cut line under them.
enum HarmKind : int { HARM_BODY, HARM_CUTTING };

// A pixel where an object hurts, for the row row (-1: none); clean when nothing else of the same task
// stands near, so that a hit there is the row's own.
struct HarmPoint {
    int x, y;
    int row;
    bool clean = true;
};

struct HarmRow {
    std::string name;
    HarmKind kind;
    std::function<bool(CTask*)> matches;
    std::function<void(CTask*, int row, std::vector<HarmPoint>&)> points;
    bool line = true;      // it hurts the cut line too
    bool exclusive = true; // nothing else of its task hurts the resting marker where it stands
};

// A set made with masks: cell i's mask window starts at origin(i) of the mask picture.
struct MaskRow {
    std::string name;
    const std::unique_ptr<SpriteSet>* set;
    std::function<POINT(int)> origin;
};

// By gaBossUnit row.
std::vector<HarmRow> HarmRowsOf(int row);
std::vector<MaskRow> MaskRowsOf(int row);
const UnitResources& UnitResourcesOf(int row);

} // namespace testing_support
