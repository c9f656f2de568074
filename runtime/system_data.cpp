#include "runtime/system_data.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "platform/error_log.h"
#include "platform/replace_file.h"
#include "platform/timer.h"
#include "runtime/common_sprites.h"
#include "runtime/snapshot.h"
#include "runtime/unfinished_saves.h"

SystemData vlt::mSystemData;
AttackBits vlt::mAttackBits;
uint32_t vlt::mPlayStart = 0;

const AttackGroup gaAttackGroup[16] = {
    {0, 0, 8},  {0, 8, 10}, {0, 18, 8}, {1, 0, 12}, {1, 12, 6}, {1, 18, 8}, {2, 0, 8},  {2, 8, 4},
    {2, 12, 8}, {2, 20, 9}, {3, 0, 8},  {3, 8, 5},  {3, 13, 7}, {3, 20, 6}, {4, 0, 12}, {4, 12, 7},
};

namespace {

// Byte offsets of "VLT.ini".
constexpr size_t OFF_TAG = 0;
constexpr size_t OFF_CLEARED = 8;
constexpr size_t OFF_MUSIC = 20;
constexpr size_t OFF_ENDING = 24;
constexpr size_t OFF_RESERVED = 28;
constexpr size_t OFF_LAST_NAME = 32; // 9 bytes, then 3 bytes of padding
constexpr size_t OFF_SETTINGS = 44;
constexpr size_t OFF_UNLOCKS = 48;
constexpr size_t OFF_PLAY_TIME = 52;
constexpr size_t OFF_START_CREDITS = 56;
constexpr size_t OFF_RANKING = 60;
constexpr size_t RANKING_ENTRY_BYTES = 26; // score 17, name 9
constexpr size_t OFF_ATTACK_BITS = OFF_RANKING + RANKING_TABLES * RANKING_PLACES * RANKING_ENTRY_BYTES;
static_assert(OFF_ATTACK_BITS == SYSTEM_DATA_BYTES);

constexpr uint32_t PLAY_TIME_MAX = 0x7FFFFFFF;
constexpr int START_CREDITS_DEFAULT = 5;
// The start credits count up by one a game and never below zero: a negative count would hand a game
// four thousand million credits.
constexpr int32_t START_CREDITS_LEAST = 0;
constexpr const char TAG_LOWER[] = "vlt42d";
constexpr const char TAG_UPPER[] = "VLT42d";

// Shared by every table, one per place.
constexpr const char* kDefaultNames[RANKING_PLACES] = {
    "ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF", "HOTEL", "INDIA", "JULIET",
};

std::function<bool()> gJapaneseFontProbe;

void PutU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// A name character as stored, unless the bitmap font has no glyph for it: then a space.
char NameCharacter(unsigned char c) {
    return gaGlyphTable[c] == FONT_NO_GLYPH_CELL ? ' ' : static_cast<char>(c);
}

// A name of at most 8 characters up to the first NUL, each kept unless it cannot be drawn, zero-filled to 9
// bytes.
void CleanName(const char* src, char out[9]) {
    std::memset(out, 0, 9);
    for (int i = 0; src != nullptr && i < 8 && src[i] != '\0'; ++i) {
        out[i] = NameCharacter(static_cast<unsigned char>(src[i]));
    }
}

// The canonical 16-character text of a score text: its trailing digits (at most 16, read from the end back
// to the first non-digit) right-aligned, leading zeros blank, the units always shown.
void CleanScore(const char* text, char out[17]) {
    uint8_t digit[16] = {};
    size_t length = text != nullptr ? strnlen(text, 16) : 0;
    int pos = 15;
    for (size_t i = length; i > 0 && pos >= 0; --i) {
        char c = text[i - 1];
        if (c < '0' || c > '9') {
            break;
        }
        digit[pos--] = static_cast<uint8_t>(c - '0');
    }
    bool leading = true;
    for (int k = 0; k < 16; ++k) {
        leading = leading && k < 15 && digit[k] == 0;
        out[k] = leading ? ' ' : static_cast<char>('0' + digit[k]);
    }
    out[16] = '\0';
}

RankingEntry* RankingTable(int table) {
    if (table < -1 || table >= STAGE_COUNT) {
        return nullptr;
    }
    return vlt::mSystemData.mRanking[table + 1];
}

const RankingEntry* RankingPlace(int table, int place) {
    const RankingEntry* entries = RankingTable(table);
    if (entries == nullptr || place < 0 || place >= RANKING_PLACES) {
        return nullptr;
    }
    return &entries[place];
}

// A text field: the text up to its NUL (at most size - 1 characters), the rest of the field zero.
void PutText(uint8_t* p, const char* text, size_t size) {
    std::memset(p, 0, size);
    std::memcpy(p, text, strnlen(text, size - 1));
}

bool TagIs(const char tag[8], const char (&name)[7]) {
    return std::memcmp(tag, name, sizeof name) == 0;
}

void Encode(uint8_t* file) {
    const SystemData& d = vlt::mSystemData;
    std::memset(file, 0, SYSTEM_FILE_BYTES);
    std::memcpy(file + OFF_TAG, d.mTag, sizeof d.mTag);
    for (int i = 0; i < 3; ++i) {
        PutU32(file + OFF_CLEARED + 4 * i, d.mClearedBits[i]);
    }
    PutU32(file + OFF_MUSIC, d.mMusicBits);
    PutU32(file + OFF_ENDING, d.mEndingBits);
    PutU32(file + OFF_RESERVED, 0);
    PutText(file + OFF_LAST_NAME, d.mLastName, sizeof d.mLastName);
    PutU32(file + OFF_SETTINGS, d.mSettings);
    PutU32(file + OFF_UNLOCKS, d.mUnlocks);
    PutU32(file + OFF_PLAY_TIME, d.mPlayTime);
    PutU32(file + OFF_START_CREDITS, static_cast<uint32_t>(d.mStartCredits));
    uint8_t* entry = file + OFF_RANKING;
    for (const auto& table : d.mRanking) {
        for (const RankingEntry& e : table) {
            PutText(entry, e.mScore, sizeof e.mScore);
            PutText(entry + sizeof e.mScore, e.mName, sizeof e.mName);
            entry += RANKING_ENTRY_BYTES;
        }
    }
    for (int i = 0; i < 5; ++i) {
        PutU32(file + OFF_ATTACK_BITS + 4 * i, vlt::mAttackBits.mWord[i]);
    }
}

// Reads the SystemData part of the file (SYSTEM_DATA_BYTES at least); text fields are cleaned on the way.
void DecodeSystemData(const uint8_t* file) {
    SystemData& d = vlt::mSystemData;
    std::memcpy(d.mTag, file + OFF_TAG, sizeof d.mTag);
    for (int i = 0; i < 3; ++i) {
        d.mClearedBits[i] = GetU32(file + OFF_CLEARED + 4 * i);
    }
    d.mMusicBits = GetU32(file + OFF_MUSIC);
    d.mEndingBits = GetU32(file + OFF_ENDING);
    char text[17];
    std::memcpy(text, file + OFF_LAST_NAME, 9);
    text[8] = '\0';
    CleanName(text, d.mLastName);
    d.mSettings = GetU32(file + OFF_SETTINGS);
    d.mUnlocks = GetU32(file + OFF_UNLOCKS);
    d.mPlayTime = GetU32(file + OFF_PLAY_TIME);
    d.mStartCredits = static_cast<int32_t>(GetU32(file + OFF_START_CREDITS));
    const uint8_t* entry = file + OFF_RANKING;
    for (auto& table : d.mRanking) {
        for (RankingEntry& e : table) {
            std::memcpy(text, entry, 16);
            text[16] = '\0';
            CleanScore(text, e.mScore);
            std::memcpy(text, entry + sizeof e.mScore, 8);
            text[8] = '\0';
            CleanName(text, e.mName);
            entry += RANKING_ENTRY_BYTES;
        }
    }
}

void DecodeAttackBits(const uint8_t* file) {
    for (int i = 0; i < 5; ++i) {
        vlt::mAttackBits.mWord[i] = GetU32(file + OFF_ATTACK_BITS + 4 * i);
    }
}

uint32_t AtMost(const WordField& field, uint32_t word, uint32_t limit) {
    return field.Get(word) > limit ? field.Set(word, limit) : word;
}

void ClampSettings() {
    SystemData& d = vlt::mSystemData;
    uint32_t s = d.mSettings;
    s = AtMost(CFG_DIFFICULTY, s, 2);
    s = AtMost(CFG_REST, s, UNLOCK_REST_LIMIT.Get(d.mUnlocks));
    s = AtMost(CFG_BOMB, s, UNLOCK_BOMB_LIMIT.Get(d.mUnlocks));
    s = AtMost(CFG_MUSIC, s, 2);
    s = AtMost(CFG_MUSIC_VOLUME, s, 4);
    s = AtMost(CFG_SOUND_VOLUME, s, 4);
    if (TagIs(d.mTag, TAG_UPPER)) {
        d.mUnlocks |= UNLOCK_TAG_UPPER;
    } else {
        d.mUnlocks &= ~UNLOCK_TAG_UPPER;
        s = CFG_SOUND_MODE.Set(s, 0);
    }
    d.mSettings = s;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Set while the file in place is kept as it is (it could not be opened or written, or a bad one could not
// be moved aside): the save does not write over what the player has in it.
bool gFileKept = false;
// Where the save writes: the file's own name, or, once a damaged file that a link leads to was moved aside,
// the place of that file, so that the link stays and leads to the new one.
std::string gSavedPath = SYSTEM_DATA_FILE;

// The file is left where it is for this run, and the player is told that nothing will be saved.
void KeepSystemFile(const std::string& why) {
    gFileKept = true;
    CErrorLog::OutF("%s %s: 今回は設定とランキングを保存しない", SYSTEM_DATA_FILE, why.c_str());
}

// Why the file in place may not be written over by the player, or empty when it may.
std::string WhyNotWritable() {
    if (platform::MayReplace(SYSTEM_DATA_FILE)) {
        return {};
    }
    return std::string("に書き込めない (") + std::strerror(errno) + ")";
}

// Moves a file that cannot be used out of the way under a name of its own; a symbolic link stays, and the
// file it leads to is moved in its own folder, and the save goes there. Says what was moved where; false
// when nothing was moved.
bool SetAsideSystemFile() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(SYSTEM_DATA_FILE, ec)) {
        return false;
    }
    if (!fs::is_symlink(SYSTEM_DATA_FILE, ec)) {
        const std::string kept = platform::SetAside(SYSTEM_DATA_FILE, ".bad");
        if (!kept.empty()) {
            CErrorLog::OutF("読めない %s を %s として残した", SYSTEM_DATA_FILE, kept.c_str());
        }
        return !kept.empty();
    }
    const std::string target = fs::canonical(SYSTEM_DATA_FILE, ec).string();
    const std::string kept = ec ? "" : platform::SetAside(target, ".bad");
    if (kept.empty()) {
        return false;
    }
    gSavedPath = target;
    CErrorLog::OutF("読めない %s (%s へのリンク) を %s として残した", SYSTEM_DATA_FILE, target.c_str(),
                    kept.c_str());
    return true;
}

// A file that could not be used: logged and moved aside under a name of its own, so that nothing of it is
// lost, and the defaults take over. One that cannot be moved, or that the player may not write, stays in
// place and is not written over.
void RejectSystemFile() {
    CErrorLog::Out("system data read error");
    ResetSystemData();
    const std::string notWritable = WhyNotWritable();
    if (!notWritable.empty()) {
        KeepSystemFile(notWritable);
    } else if (!SetAsideSystemFile()) {
        KeepSystemFile("を移せない");
    }
}

// Says that a folder that the game saves in cannot be written, and what of this run will not be saved.
// False when it can be written, or is not there (it is made when it is needed).
bool SayUnwritableFolder(const char* what, const char* folder, const char* lost) {
    // "folder/." is a folder's own entry: a file of that name answers that it is not a folder.
    const bool here = std::strcmp(folder, ".") == 0;
    if (::faccessat(AT_FDCWD, here ? folder : (std::string(folder) + "/.").c_str(), W_OK, AT_EACCESS) == 0 ||
        (!here && errno == ENOENT)) {
        return false;
    }
    const int error = errno;
    std::error_code ec;
    std::filesystem::path path = std::filesystem::current_path(ec);
    if (!here) {
        path /= folder;
    }
    CErrorLog::OutF("the %s folder %s cannot be written (%s): %s", what, ec ? folder : path.c_str(),
                    std::strerror(error), lost);
    return true;
}

// A data folder that cannot be written keeps nothing of this run (settings, rankings, play time, replays):
// the player is told at the start, before playing, not after. In one that can, a replay or screenshot
// folder that cannot be written is said the same way.
void CheckDataFolder() {
    if (SayUnwritableFolder("data", ".", "nothing of this run will be saved")) {
        return;
    }
    SayUnwritableFolder("replay", REPLAY_FOLDER, "no replay will be saved");
    SayUnwritableFolder("screenshot", SNAP_FOLDER, "no screenshot will be saved");
}

} // namespace

void ResetSystemData() {
    gFileKept = false;
    gSavedPath = SYSTEM_DATA_FILE;
    SystemData& d = vlt::mSystemData;
    d = SystemData{};
    std::memcpy(d.mTag, TAG_LOWER, sizeof TAG_LOWER);
    d.mMusicBits = MUSIC_BITS_DEFAULT;
    d.mSettings = SETTINGS_DEFAULT;
    d.mUnlocks = UNLOCKS_DEFAULT;
    d.mStartCredits = START_CREDITS_DEFAULT;
    for (int t = 0; t < RANKING_TABLES; ++t) {
        int step = t == 0 ? 10000 : 1000; // the main table runs 100,000 .. 10,000, the others 10,000 .. 1,000
        for (int place = 0; place < RANKING_PLACES; ++place) {
            char text[17];
            std::snprintf(text, sizeof text, "%d", step * (RANKING_PLACES - place));
            CleanScore(text, d.mRanking[t][place].mScore);
            CleanName(kDefaultNames[place], d.mRanking[t][place].mName);
        }
    }
    d.mSettings = CFG_LANGUAGE.Set(d.mSettings, HasJapaneseFont() ? 0 : 1);
    vlt::mAttackBits = AttackBits{};
}

void LoadSystemData() {
    std::error_code ec;
    std::filesystem::create_directories(DEMO_FOLDER, ec);
    CheckDataFolder();
    // What saves killed half way left behind: beside this file, the replays and the screenshots.
    RemoveUnfinishedSaves();
    vlt::mPlayStart = timeGetTime();

    gFileKept = false;
    gSavedPath = SYSTEM_DATA_FILE;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(SYSTEM_DATA_FILE, "rb"));
    if (!file) {
        // Missing: the defaults, nothing logged. Not ours to read (its permissions, say): the defaults too,
        // and the file is kept.
        const int error = errno;
        ResetSystemData();
        if (error != ENOENT) {
            KeepSystemFile(std::string("が開けない (") + std::strerror(error) + ")");
        }
        return;
    }
    auto bytes = std::make_unique<uint8_t[]>(SYSTEM_FILE_BYTES);
    size_t got = std::fread(bytes.get(), 1, SYSTEM_FILE_BYTES, file.get());
    file.reset();
    if (got < static_cast<size_t>(SYSTEM_DATA_BYTES) ||
        (!TagIs(reinterpret_cast<const char*>(bytes.get()), TAG_LOWER) &&
         !TagIs(reinterpret_cast<const char*>(bytes.get()), TAG_UPPER))) {
        RejectSystemFile();
        return;
    }
    DecodeSystemData(bytes.get());
    vlt::mAttackBits = AttackBits{};
    if (got == static_cast<size_t>(SYSTEM_FILE_BYTES)) {
        DecodeAttackBits(bytes.get());
    }
    ClampSettings();
    vlt::mSystemData.mStartCredits = std::max(vlt::mSystemData.mStartCredits, START_CREDITS_LEAST);

    const std::string notWritable = WhyNotWritable();
    if (!notWritable.empty()) {
        KeepSystemFile(notWritable);
    } else if (got > static_cast<size_t>(SYSTEM_DATA_BYTES) && got < static_cast<size_t>(SYSTEM_FILE_BYTES)) {
        // Cut inside the attack bits: what comes before them is whole and stays in play, the attack bits
        // start again from none, and the file as it was is kept beside under a name of its own. One that
        // cannot be moved is not written over, so that nothing of it is lost.
        CErrorLog::OutF("%s is damaged: %zu bytes, its attack records cut short; its settings and rankings "
                        "are kept, its attack records start again",
                        SYSTEM_DATA_FILE, got);
        if (!SetAsideSystemFile()) {
            KeepSystemFile("を移せない");
        }
    }
}

void SaveSystemData() {
    AddPlayTime();
    if (gFileKept) {
        return;
    }
    auto bytes = std::make_unique<uint8_t[]>(SYSTEM_FILE_BYTES);
    Encode(bytes.get());
    if (platform::ReplaceFile(gSavedPath, bytes.get(), SYSTEM_FILE_BYTES) !=
        platform::ReplaceResult::Written) {
        const int error = errno;
        CErrorLog::Out("system data write error: " + platform::SaveFailure(gSavedPath, error));
    }
}

int CountClearedStages() {
    const uint32_t* bits = vlt::mSystemData.mClearedBits;
    return std::popcount(bits[0]) + std::popcount(bits[1]) + std::popcount(bits[2] & 1u); // records 0..64
}

bool IsStageCleared(int id) {
    if (id < 0 || id >= STAGE_COUNT) {
        return false;
    }
    return (vlt::mSystemData.mClearedBits[id >> 5] >> (id & 31)) & 1u;
}

void MarkStageCleared(int id, int musicTrack) {
    if (id < 0 || id >= STAGE_COUNT) {
        return;
    }
    vlt::mSystemData.mClearedBits[id >> 5] |= 1u << (id & 31);
    vlt::mSystemData.mMusicBits |= 1u << (musicTrack & 31);
}

bool IsMusicUnlocked(int track) {
    if (track < 0 || track > 31) {
        return false;
    }
    return (vlt::mSystemData.mMusicBits >> track) & 1u;
}

int AddPlayTime() {
    SystemData& d = vlt::mSystemData;
    uint32_t now = timeGetTime();
    uint32_t elapsed = now - vlt::mPlayStart;
    if (elapsed & 0x80000000u) {
        elapsed = PLAY_TIME_MAX;
    }
    uint64_t sum = static_cast<uint64_t>(d.mPlayTime) + elapsed;
    d.mPlayTime = sum > PLAY_TIME_MAX ? PLAY_TIME_MAX : static_cast<uint32_t>(sum);
    vlt::mPlayStart = now;

    const uint32_t t = d.mPlayTime;
    const uint32_t restLimit = UNLOCK_REST_LIMIT.Get(d.mUnlocks);
    if (t > 7200000 && restLimit < 4) {
        d.mUnlocks = UNLOCK_REST_LIMIT.Set(d.mUnlocks, 4);
        return 1;
    }
    if (t > 14400000 && restLimit < 5) {
        d.mUnlocks = UNLOCK_REST_LIMIT.Set(d.mUnlocks, 5);
        return 1;
    }
    static constexpr std::pair<uint32_t, uint32_t> kTimedUnlocks[] = {
        {18000000, UNLOCK_SNAP_SHOT}, // 5 h
        {36000000, UNLOCK_HIT_DRAW},  // 10 h
        {43200000, UNLOCK_FREE_SHOT}, // 12 h
        {72000000, UNLOCK_LANGUAGE},  // 20 h
    };
    for (const auto& [threshold, bit] : kTimedUnlocks) {
        if (t > threshold && !(d.mUnlocks & bit)) {
            d.mUnlocks |= bit;
            return 1;
        }
    }
    return 0;
}

const char* GetRankingName(int table, int place) {
    const RankingEntry* e = RankingPlace(table, place);
    return e != nullptr ? e->mName : nullptr;
}

const char* GetRankingScore(int table, int place) {
    const RankingEntry* e = RankingPlace(table, place);
    return e != nullptr ? e->mScore : nullptr;
}

int FindRankPlace(int table, const char* scoreText) {
    const RankingEntry* entries = RankingTable(table);
    if (entries == nullptr) {
        return 0;
    }
    char text[17];
    CleanScore(scoreText, text);
    // Blanks sort below digits, so the fixed-width texts compare as the numbers do.
    for (int place = 0; place < RANKING_PLACES; ++place) {
        if (std::memcmp(entries[place].mScore, text, 16) < 0) {
            return place + 1;
        }
    }
    return 0;
}

bool IsRankIn(int table, const char* scoreText) {
    return FindRankPlace(table, scoreText) != 0;
}

void InsertRanking(int table, const char* name, const char* scoreText) {
    int place = FindRankPlace(table, scoreText);
    if (place == 0) {
        return;
    }
    RankingEntry* entries = RankingTable(table);
    for (int i = RANKING_PLACES - 1; i >= place; --i) {
        entries[i] = entries[i - 1];
    }
    RankingEntry& e = entries[place - 1];
    CleanScore(scoreText, e.mScore);
    std::memset(e.mName, 0, sizeof e.mName);
    if (name != nullptr) {
        std::memcpy(e.mName, name, strnlen(name, 8));
    }
    std::memcpy(vlt::mSystemData.mLastName, e.mName, sizeof e.mName);
}

const char* GetLastName() {
    return vlt::mSystemData.mLastName;
}

int CountAttackBits() {
    int count = 0;
    for (const AttackGroup& g : gaAttackGroup) {
        uint32_t mask = (1u << g.count) - 1u;
        count += std::popcount((vlt::mAttackBits.mWord[g.word] >> g.firstBit) & mask);
    }
    return count;
}

bool IsAttackCleared(int index) {
    if (index < 0 || index >= ATTACK_INDEX_COUNT) {
        return false;
    }
    for (const AttackGroup& g : gaAttackGroup) {
        if (index < g.count) {
            return (vlt::mAttackBits.mWord[g.word] >> (g.firstBit + index)) & 1u;
        }
        index -= g.count;
    }
    return false;
}

int CountBits(int v) {
    return v < 1 ? 0 : std::popcount(static_cast<uint32_t>(v));
}

bool HasJapaneseFont() {
    return gJapaneseFontProbe ? gJapaneseFontProbe() : false;
}

void SetJapaneseFontProbe(std::function<bool()> probe) {
    gJapaneseFontProbe = std::move(probe);
}
