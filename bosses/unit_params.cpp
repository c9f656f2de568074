/*
 * Turns a raw block of 32-bit words into the parameters a boss unit reads. LoadUnitParams and
 * LoadOwnParams fetch the block from different sources, and both pass it to AdoptParams, which
 * copies the fields into the unit's own store. The source block can therefore be freed straight
 * after it is read. The copy is corrected in place before mParam is pointed at it, so a failed
 * read still leaves a store of full length.
 */
#include "bosses/unit_params.h"

#include <algorithm>
#include <cstring>

#include "bosses/unit_state.h"
#include "platform/error_log.h"
#include "play/game_state.h"
#include "play/stage_params.h"

namespace {

int32_t Corrected(const ParamRule& rule, int32_t value) {
    switch (rule.mKind) {
    case PARAM_COUNT:
        // The inner max keeps the upper end from falling below the lower one, which std::clamp
        // requires: a limit of -3 gives the range 0 .. 0.
        return std::clamp(value, 0, std::max(rule.mLimit, 0));
    case PARAM_PERIOD:
    case PARAM_RANDOM:
        return std::max(value, 1);
    case PARAM_LAYER:
        return std::clamp(value, 0, TASK_LAYER_LIMIT);
    case PARAM_AT_LEAST:
        return std::max(value, rule.mLimit);
    case PARAM_RANGE:
        return std::clamp(value, rule.mLimit, std::max(rule.mLimit, rule.mUpper));
    case PARAM_ANY:
        return value;
    case PARAM_NOT_ZERO:
        return value == 0 ? 1 : value;
    }
    return value;
}

} // namespace

void ValidateParams(const ParamSpec& spec, int32_t* values, const char* unitName) {
    for (int i = 0; i < spec.mRuleCount; ++i) {
        const ParamRule& rule = spec.mRules[i];
        // A rule naming a field past the count is skipped, as values may end there.
        if (rule.mIndex < 0 || rule.mIndex >= spec.mFieldCount) {
            CErrorLog::OutF("%s::Load のパラメータ規則が範囲外 [%d]", unitName, rule.mIndex);
            continue;
        }
        const int32_t old = values[rule.mIndex];
        const int32_t value = Corrected(rule, old);
        if (value != old) {
            CErrorLog::OutF("%s::Load でパラメータ[%d]を %d から %d に補正", unitName, rule.mIndex, old,
                            value);
            values[rule.mIndex] = value;
        }
    }
}

void AdoptParams(BossUnitState& unit, const ParamSpec& spec, const int32_t* block, uint32_t size,
                 const char* unitName) {
    const size_t fields = static_cast<size_t>(std::max(spec.mFieldCount, 1));
    // Zeros go in first, so a refused block still leaves every field defined; a PARAM_PERIOD field
    // then becomes 1 in ValidateParams.
    unit.mParamStore.assign(fields, 0);
    // Sizes are in bytes and a short block is refused whole: 10 fields need 40 bytes, and 39 copy
    // nothing. Words past the last field are ignored.
    if (!block || size < fields * sizeof(int32_t)) {
        CErrorLog::OutF("%s::Load でパラメータが短い (%u バイト, %zu 必要)", unitName, block ? size : 0u,
                        fields * sizeof(int32_t));
    } else {
        std::memcpy(unit.mParamStore.data(), block, fields * sizeof(int32_t));
    }
    ValidateParams(spec, unit.mParamStore.data(), unitName);
    unit.mParam = unit.mParamStore.data();
}

void LoadUnitParams(BossUnitState& unit, const ParamSpec& spec, const char* unitName) {
    int32_t* block = nullptr;
    LoadStageParams(&block, unit.mRow, vlt::mDifficulty, 0);
    AdoptParams(unit, spec, block, STAGE_PARAM_WORDS * sizeof(int32_t), unitName);
    FreeStageParams(&block);
}

void LoadOwnParams(BossUnitState& unit, const ParamSpec& spec, const ArchiveEntry (&entries)[3],
                   const char* unitName) {
    const ArchiveEntry& entry = entries[std::clamp(vlt::mDifficulty, 0, 2)];
    uint32_t size = 0;
    uint8_t* block = ReadPackedData(entry.mOffset, nullptr, 0, 0, entry.mArchive, 0, &size);
    const bool read = block != nullptr;
    // The block is read as little-endian words, whatever the host's alignment of the buffer.
    std::vector<int32_t> words(block ? size / sizeof(int32_t) : 0);
    // Bytes beyond the last whole word are dropped: 10 bytes make 2 words. The bytes 01 02 00 00
    // give 0x0201, or 513.
    for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* b = block + i * 4;
        words[i] =
            static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                 static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    }
    FreePackedData(block);
    AdoptParams(unit, spec, read ? words.data() : nullptr, static_cast<uint32_t>(words.size() * 4), unitName);
}

// The pointer goes before the store it points into; UnitParam returns 0 from then on.
void FreeUnitParams(BossUnitState& unit) {
    unit.mParam = nullptr;
    unit.mParamStore.clear();
}
