// Builds one archive file: entries packed at the exact offsets the game reads them from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Lzss;

namespace forge {

// One entry as it sits in an archive file, ready to be placed at its offset.
struct PackedEntry {
    uint32_t offset = 0;
    std::string name;
    std::vector<uint8_t> bytes;
};

// Packs one entry for `offset` of the archive fileName (which only labels the messages) with codec; packers
// on several threads each bring their own. bytes are what it unpacks to: 307,200 of them for PACKED_PICTURE,
// 1,024 for PACKED_PALETTE, any number up to the reader's cap for PACKED_EXPLICIT. Throws ForgeError for
// another type or a wrong size.
PackedEntry PackEntry(Lzss& codec, const std::string& fileName, uint32_t offset, std::string name,
                      uint8_t type, const std::vector<uint8_t>& bytes);

class ArchiveBuilder {
public:
    // fileName only labels the messages ("graphic.vt", ...).
    explicit ArchiveBuilder(std::string fileName);
    ~ArchiveBuilder();
    ArchiveBuilder(ArchiveBuilder&&) noexcept;
    ArchiveBuilder& operator=(ArchiveBuilder&&) noexcept;

    // Packs one entry for `offset` (PackEntry with the builder's codec) and adds it.
    void Add(uint32_t offset, std::string name, uint8_t type, const std::vector<uint8_t>& bytes);
    // Adds an entry packed by PackEntry.
    void Add(PackedEntry entry);

    size_t EntryCount() const { return m_entries.size(); }

    // The whole file: our header, every entry at its offset, zeros between them. Throws ForgeError naming
    // every entry that does not fit before the next one (with its packed size and its room), that shares
    // its offset with another or that overlaps the header.
    std::vector<uint8_t> Build() const;
    // Build, written to a temporary file and renamed onto path.
    void Write(const std::filesystem::path& path) const;

private:
    std::string m_fileName;
    std::unique_ptr<Lzss> m_codec;
    std::vector<PackedEntry> m_entries;
};

// The 11 bytes every archive we write starts with (the game does not read them).
extern const char kArchiveHeader[12];

} // namespace forge
