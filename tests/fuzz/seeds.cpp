// Writes the seed inputs of every fuzz target from a data directory (one the forge wrote):
//     tr_fuzz_seeds DATA_DIR OUT_DIR
// OUT_DIR/<target>/ receives the inputs, each in the form its target takes, read out of the data with
// the game's own readers.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/inst_scene.h"
#include "frontend/title_scene.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/replay.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

fs::path gOut;
fs::path gData;

void Seed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(gOut / target);
    std::ofstream out(gOut / target / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The unpacked bytes of an entry of the data directory (empty when it cannot be read).
std::vector<uint8_t> Unpacked(int archive, uint32_t offset) {
    uint32_t size = 0;
    uint8_t* bytes = ReadPackedData(offset, nullptr, 0, 0, archive, 0, &size);
    std::vector<uint8_t> out;
    if (bytes) {
        out.assign(bytes, bytes + size);
    }
    FreePackedData(bytes);
    return out;
}

// The stored bytes of an entry: its type, sizes and packed block.
std::vector<uint8_t> StoredEntry(int archive, uint32_t offset) {
    const std::vector<uint8_t> file = ReadFile(gData / ArchiveFileName(archive));
    if (offset + 9 > file.size()) {
        return {};
    }
    size_t at = offset + 1;
    if (file[offset] == PACKED_EXPLICIT) {
        at += 4;
    }
    const uint32_t length = ~(uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 |
                              uint32_t{file[at + 2]} << 8 | file[at + 3]);
    const size_t end = at + 4 + length;
    if (end > file.size()) {
        return {};
    }
    return std::vector<uint8_t>(file.begin() + offset, file.begin() + static_cast<long>(end));
}

// A stored entry as fuzz_archive takes it (a first header byte of 1 has it read as a stage's palette, field
// map and picture as well), and its packed block as fuzz_lzss takes it.
void EntrySeeds(const std::string& name, const std::vector<uint8_t>& entry, uint8_t readers) {
    if (entry.empty()) {
        return;
    }
    std::vector<uint8_t> image(ARCHIVE_HEADER_SIZE, 0);
    image[0] = readers;
    image.insert(image.end(), entry.begin(), entry.end());
    Seed("fuzz_archive", name, image);
    const size_t block = entry[0] == PACKED_EXPLICIT ? 9 : 5;
    Seed("fuzz_lzss", name,
         std::vector<uint8_t>(entry.begin() + static_cast<long>(block + PACKED_LEADING_BYTES), entry.end()));
}

// An entry of the data directory as it is stored.
void ArchiveSeeds(const std::string& name, int archive, uint32_t offset, uint8_t readers = 0) {
    EntrySeeds(name, StoredEntry(archive, offset), readers);
}

// The first rows of a large entry (a picture, a mask, a field map), stored with an explicit size: a whole
// one packs to tens of kilobytes, and every execution on inputs of that size takes milliseconds.
void CutSeeds(const std::string& name, int archive, uint32_t offset, uint8_t readers = 0) {
    constexpr size_t kCut = 4 * 640;
    std::vector<uint8_t> bytes = Unpacked(archive, offset);
    bytes.resize(std::min(bytes.size(), kCut));
    if (!bytes.empty()) {
        EntrySeeds(name, fuzz::PackEntry(bytes.data(), bytes.size()), readers);
    }
}

std::vector<uint8_t> Prefixed(std::initializer_list<uint8_t> head, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out(head);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    gData = fs::absolute(argv[1]);
    gOut = fs::absolute(argv[2]);
    fs::create_directories(gOut);
    CErrorLog::SetEcho(false);
    if (chdir(gData.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot enter %s\n", argv[0], argv[1]);
        return 1;
    }

    int scripted = 0;
    for (int i = 0; i < MISSION_COUNT; ++i) {
        const MissionFile& file = gaMissionFile[i];
        const std::string n = std::to_string(i);
        Seed("fuzz_mission", "mission-" + n,
             Prefixed({static_cast<uint8_t>(i)}, Unpacked(ARC_SYSTEM, file.mData)));
        if (file.mScript != 0) {
            Seed("fuzz_event_script", "script-" + n,
                 Prefixed({static_cast<uint8_t>(scripted++)}, Unpacked(ARC_SYSTEM, file.mScript)));
        }
    }
    ArchiveSeeds("mission", ARC_SYSTEM, gaMissionFile[0].mData);
    ArchiveSeeds("params", ARC_SYSTEM, gaStageParamOffset[0]);
    ArchiveSeeds("palette", INST_PALETTE_ENTRY.mArchive, INST_PALETTE_ENTRY.mOffset);
    CutSeeds("mask", INST_MASK_ENTRY.mArchive, INST_MASK_ENTRY.mOffset);
    // Pictures: the first rows of a whole one and of one stored as the rows its readers use, and a stage's
    // three entries.
    CutSeeds("picture", TITLE_BACKGROUND_A_ENTRY.mArchive, TITLE_BACKGROUND_A_ENTRY.mOffset);
    CutSeeds("picture-rows", INST_PLANE_ENTRY[0].mArchive, INST_PLANE_ENTRY[0].mOffset);
    const StageRecord& stage = gaStageTable[0];
    CutSeeds("stage-picture", ARC_PORTRAIT, stage.mPicture, 1);
    CutSeeds("stage-map", ARC_PORTRAIT, stage.mFieldMap, 1);
    ArchiveSeeds("stage-palette", ARC_PORTRAIT, stage.mPalette, 1);
    for (int row = 0; row < BOSS_UNIT_COUNT; ++row) {
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
            Seed("fuzz_params", "unit-" + std::to_string(row) + "-" + std::to_string(d),
                 Prefixed({static_cast<uint8_t>(row), static_cast<uint8_t>(d)},
                          Unpacked(ARC_SYSTEM, gaStageParamOffset[row * DIFFICULTY_COUNT + d])));
        }
        // The same unit's NORMAL block fought (bit 4 of the first byte) for 320 frames with every attack
        // forced, so that fights come from the start.
        Seed("fuzz_params", "fight-" + std::to_string(row),
             Prefixed({static_cast<uint8_t>(row | 0x10), static_cast<uint8_t>(DIFFICULTY_NORMAL), 128, 0xFF,
                       0xFF, 0xFF, 0xFF},
                      Unpacked(ARC_SYSTEM, gaStageParamOffset[row * DIFFICULTY_COUNT + DIFFICULTY_NORMAL])));
    }

    // Effects and songs, the first few of each; effects cut to their first 8 KiB (the reader takes a cut
    // data chunk), which keeps the inputs small.
    for (int i = 0; i < 4; ++i) {
        std::vector<uint8_t> wave = Unpacked(ARC_MUSIC, gaSoundTable[i].mOffset);
        wave.resize(std::min<size_t>(wave.size(), 8192));
        Seed("fuzz_wav", "effect-" + std::to_string(i), wave);
        Seed("fuzz_midi", "song-" + std::to_string(i), Unpacked(ARC_MUSIC, gaMusicTable[i].mOffset));
    }
    for (const auto& e : fs::directory_iterator(gData / "wave")) {
        if (e.path().extension() == ".pos") {
            Seed("fuzz_loop_file", e.path().filename().string(), ReadFile(e.path()));
        }
    }
    Seed("fuzz_inst", "inst.dat", ReadFile(gData / INST_LOG_FILE));

    // The stored files the game writes itself, written here in a scratch folder.
    fuzz::Setup();
    ResetSystemData();
    SaveSystemData();
    Seed("fuzz_system_data", "defaults", ReadFile(SYSTEM_DATA_FILE));
    MarkStageCleared(3);
    InsertRanking(-1, "PLAYER", "          123450");
    SaveSystemData();
    Seed("fuzz_system_data", "played", ReadFile(SYSTEM_DATA_FILE));

    ReplayHeader& h = vlt::mReplayHeader;
    h = ReplayHeader{};
    h.mStageId = 3;
    h.mStock = 3;
    h.mBombs = 2;
    h.mChipValue = REPLAY_MIN_CHIP_VALUE;
    h.mTargets[0] = 3;
    h.mTargets[1] = 2;
    h.mTargets[2] = REPLAY_LOG_FRAMES;
    h.mSeed = 12345;
    for (int i = 0; i < REPLAY_LOG_FRAMES; ++i) {
        gaInputLog[i] = static_cast<uint8_t>((i / 60) % 5 == 0 ? 0x10 : 1 << (i / 300 % 4));
    }
    if (ReplayData::Save("seed.rpy") == ReplayData::OK) {
        Seed("fuzz_replay", "stage-3", ReadFile("seed.rpy"));
    }
    return 0;
}
