#include "play/stage_table.h"

#include "bosses/placeholder_unit.h"
#include "bosses/vt010.h"
<<<<<<< HEAD
#include "bosses/vt020.h"
=======
#include "bosses/vt030.h"
>>>>>>> vt030

// clang-format off
const StageRecord gaStageTable[STAGE_COUNT] = {
    // picture, field map, palette, boss unit, music, code, character, EX, next   // id, unit
    {290546, 395469, 289903, 0, 0, "AKR", 0, 0, 1}, // 0 vt010
    {432525, 529146, 431880, 0, 0, "AKR", 0, 1, -1}, // 1 vt010
    {566142, 661173, 565500, 2, 14, "SIH", 1, 0, 3}, // 2 vt030
    {698145, 806283, 697510, 2, 14, "SIH", 1, 1, -1}, // 3 vt030
    {986697, 1092756, 986058, 6, 13, "SRK", 2, 0, 5}, // 4 vt070
    {1266660, 1375824, 1266017, 6, 13, "SRK", 2, 1, -1}, // 5 vt070
    {2196432, 2294868, 2195788, 5, 11, "RIO", 3, 0, 7}, // 6 vt060
    {2331860, 2431471, 2331219, 5, 11, "RIO", 3, 1, -1}, // 7 vt060
    {2468503, 2578678, 2467859, 1, 10, "LMY", 4, 0, 9}, // 8 vt020
    {2615752, 2719120, 2615113, 1, 10, "LMY", 4, 1, -1}, // 9 vt020
    {2902152, 3014518, 2901511, 8, 8, "SRO", 5, 0, 11}, // 10 vt090
    {3194217, 3286640, 3193580, 8, 8, "SRO", 5, 1, -1}, // 11 vt090
    {3616130, 3711117, 3615489, 11, 7, "KTN", 6, 0, 13}, // 12 vt120
    {3748078, 3840945, 3747436, 11, 7, "KTN", 6, 1, -1}, // 13 vt120
    {4169827, 4279487, 4169185, 4, 16, "TMK", 7, 0, 15}, // 14 vt050
    {4316487, 4412373, 4315844, 4, 16, "TMK", 7, 1, -1}, // 15 vt050
    {4984904, 5074648, 4984261, 11, 1, "AOI", 8, 0, 17}, // 16 vt120
    {5111658, 5197029, 5111017, 11, 1, "AOI", 8, 1, -1}, // 17 vt120
    {5502216, 5610604, 5501573, 3, 9, "MLT", 9, 0, 19}, // 18 vt040
    {5647640, 5754659, 5646996, 3, 9, "MLT", 9, 1, -1}, // 19 vt040
    {6050939, 6145439, 6050302, 14, 2, "AYK", 10, 0, 21}, // 20 vt150
    {6182441, 6282058, 6181808, 14, 2, "AYK", 10, 1, -1}, // 21 vt150
    {6319072, 6406926, 6318433, 10, 8, "HKR", 11, 0, 23}, // 22 vt110
    {6567317, 6667152, 6566671, 10, 8, "HKR", 11, 1, -1}, // 23 vt110
    {6704208, 6798634, 6703572, 7, 8, "TZW", 12, 0, 25}, // 24 vt080
    {6835629, 6933165, 6834988, 7, 8, "TZW", 12, 1, -1}, // 25 vt080
    {6970208, 7061145, 6969565, 13, 4, "MSS", 13, 0, 27}, // 26 vt140
    {7098138, 7194603, 7097492, 13, 20, "MSS", 13, 1, -1}, // 27 vt140
    {7387183, 7529436, 7386541, 12, 4, "SPH", 14, 0, -1}, // 28 vt130
    {7566663, 7674540, 7566019, 9, 4, "TDR", 15, 0, -1}, // 29 vt100
    {7848864, 7971903, 7848224, 12, 4, "HTK", 16, 0, -1}, // 30 vt130
    {8270013, 8373412, 8269371, 9, 4, "AZS", 17, 0, -1}, // 31 vt100
    {8959195, 9052678, 8958557, 15, 4, "SZK", 18, 0, -1}, // 32 vt10b
    {8410411, 8505223, 8409770, 10, 8, "MNK", 19, 0, 34}, // 33 vt110
    {8542229, 8631566, 8541587, 10, 8, "MNK", 19, 1, -1}, // 34 vt110
    {8668520, 8781455, 8667877, 7, 8, "HMM", 20, 0, 36}, // 35 vt080
    {8818711, 8922135, 8818072, 7, 8, "HMM", 20, 1, -1}, // 36 vt080
    {144945, 253550, 144302, 3, 0, "M01", 0, 1, -1}, // 37 vt040
    {843318, 949710, 842676, 5, 13, "M03", 2, 1, -1}, // 38 vt060
    {1129803, 1229653, 1129157, 11, 13, "M15", 2, 1, -1}, // 39 vt120
    {1412822, 1493312, 1412178, 0, 11, "M02", 3, 1, -1}, // 40 vt010
    {1530290, 1621640, 1529657, 7, 11, "M14", 3, 1, -1}, // 41 vt080
    {1658660, 1762608, 1658016, 1, 11, "M04", 3, 0, -1}, // 42 vt020
    {1799624, 1899788, 1798978, 9, 11, "M18", 3, 1, -1}, // 43 vt100
    {1936833, 2030486, 1936199, 10, 11, "M10", 3, 1, -1}, // 44 vt110
    {2067478, 2159455, 2066837, 13, 11, "M22", 3, 1, -1}, // 45 vt140
    {2756075, 2865140, 2755440, 6, 8, "M09", 5, 1, -1}, // 46 vt070
    {3051561, 3157221, 3050920, 12, 8, "M21", 5, 1, -1}, // 47 vt130
    {3323641, 3438752, 3323004, 3, 7, "M07", 6, 1, -1}, // 48 vt040
    {3475794, 3579073, 3475150, 5, 7, "M19", 6, 1, -1}, // 49 vt060
    {3877934, 3982952, 3877293, 4, 16, "M05", 7, 1, -1}, // 50 vt050
    {4019990, 4132781, 4019349, 4, 16, "M17", 7, 1, -1}, // 51 vt050
    {4449376, 4547331, 4448734, 6, 1, "M06", 8, 1, -1}, // 52 vt070
    {4584337, 4676688, 4583694, 8, 1, "M16", 8, 1, -1}, // 53 vt090
    {4713703, 4812337, 4713073, 2, 1, "M11", 8, 1, -1}, // 54 vt030
    {4849340, 4947860, 4848696, 14, 1, "M23", 8, 1, -1}, // 55 vt150
    {5234008, 5335744, 5233370, 1, 9, "M08", 9, 0, -1}, // 56 vt020
    {5372806, 5465165, 5372168, 2, 9, "M20", 9, 1, -1}, // 57 vt030
    {5791734, 5880917, 5791093, 14, 2, "M12", 10, 1, -1}, // 58 vt150
    {5917930, 6013914, 5917294, 2, 2, "M24", 10, 1, -1}, // 59 vt030
    {6443971, 6530353, 6443327, 7, 8, "M25", 11, 1, -1}, // 60 vt080
    {7231658, 7350062, 7231014, 10, 4, "M28", 14, 1, -1}, // 61 vt110
    {7711559, 7811766, 7710921, 12, 4, "M26", 16, 1, -1}, // 62 vt130
    {8009007, 8103753, 8008365, 0, 4, "M13", 17, 1, -1}, // 63 vt010
    {8140790, 8233023, 8140154, 15, 4, "M27", 17, 1, -1}, // 64 vt10b
};
// clang-format on

const StageRecord* GetStageRecord(int id) {
    if (id < 0 || id >= STAGE_COUNT) {
        return nullptr;
    }
    return &gaStageTable[id];
}

// Every unit is served by the placeholder until its own unit is written; each unit then takes its row.
const BossUnitHooks gaBossUnit[BOSS_UNIT_COUNT] = {
    {vt010::Load, vt010::Release, vt010::CreateBoss},                   // 0 vt010
<<<<<<< HEAD
    {vt020::Load, vt020::Release, vt020::CreateBoss},                   // 1 vt020
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 2 vt030
=======
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 1 vt020
    {vt030::Load, vt030::Release, vt030::CreateBoss},                   // 2 vt030
>>>>>>> vt030
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 3 vt040
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 4 vt050
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 5 vt060
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 6 vt070
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 7 vt080
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 8 vt090
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 9 vt100
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 10 vt110
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 11 vt120
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 12 vt130
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 13 vt140
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 14 vt150
    {placeholder::Load, placeholder::Release, placeholder::CreateBoss}, // 15 vt10b
};
