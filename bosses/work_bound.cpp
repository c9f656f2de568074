/*
 * Keeps one list of bounds, built on first use, so that global bounds of any unit can join it
 * during static initialization.
 */
#include "bosses/work_bound.h"

namespace {

std::vector<CWorkBound*>& Bounds() {
    static std::vector<CWorkBound*> bounds;
    return bounds;
}

} // namespace

CWorkBound::CWorkBound(const char* name) : mName(name) { Bounds().push_back(this); }

const std::vector<CWorkBound*>& CWorkBound::All() { return Bounds(); }

void CWorkBound::ClearAll() {
    for (CWorkBound* bound : Bounds()) {
        bound->mRefused = 0;
        bound->mPeak = 0;
    }
}
