/*
 * Turns made bytes into packed entries and lays those out in one archive image. PackEntry checks
 * the size against the type, compresses the bytes and puts the type and length fields in front.
 * ArchiveBuilder collects such entries in any order, whether packed with its own codec or
 * elsewhere. Build sorts them by offset, checks that each fits, and copies them into a zeroed
 * buffer behind the header. Write hands that buffer to WriteFileAtomically, so an archive with a
 * misfit never reaches the disk.
 */
#include "tools/forge/archive_builder.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "runtime/archive.h"
#include "runtime/lzss.h"
#include "tools/forge/atomic_file.h"
#include "tools/forge/forge_error.h"

namespace forge {

const char kArchiveHeader[12] = "TesseraRush";
// sizeof counts the terminating zero, hence the minus one. Build copies just the letters, so the
// text and ARCHIVE_HEADER_SIZE must change together.
static_assert(sizeof kArchiveHeader - 1 == ARCHIVE_HEADER_SIZE);

namespace {

// Highest byte first: 307,200 is 0x0004B000 and is appended as 00 04 B0 00.
void PutBigEndian32(std::vector<uint8_t>& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        b.push_back(static_cast<uint8_t>(v >> shift));
    }
}

std::string Describe(const std::string& fileName, uint32_t offset, const std::string& name) {
    return fileName + " entry \"" + name + "\" at " + std::to_string(offset);
}

} // namespace

PackedEntry PackEntry(Lzss& codec, const std::string& fileName, uint32_t offset, std::string name,
                      uint8_t type, const std::vector<uint8_t>& bytes) {
    size_t expect = 0;
    switch (type) {
    case PACKED_PICTURE:
        expect = PACKED_PICTURE_SIZE;
        break;
    case PACKED_PALETTE:
        expect = PACKED_PALETTE_SIZE;
        break;
    case PACKED_EXPLICIT:
        if (bytes.size() > PACKED_EXPLICIT_LIMIT) {
            throw ForgeError(Describe(fileName, offset, name) + " has " + std::to_string(bytes.size()) +
                             " bytes, more than the reader takes (" + std::to_string(PACKED_EXPLICIT_LIMIT) +
                             ")");
        }
        // Passes the size comparison below by definition; for this type the limit above is the
        // real check.
        expect = bytes.size();
        break;
    default:
        throw ForgeError(Describe(fileName, offset, name) + " has the unknown type " + std::to_string(type));
    }
    if (bytes.size() != expect) {
        throw ForgeError(Describe(fileName, offset, name) + " has " + std::to_string(bytes.size()) +
                         " bytes; its type holds " + std::to_string(expect));
    }

    // Worst case: every byte a literal, one flag byte per eight.
    std::vector<uint8_t> stream(bytes.size() + bytes.size() / 8 + 2);
    // A result of zero or more is the number of stream bytes used. The rest of the buffer is spare
    // and must not be copied into the entry.
    int n = codec.Encode(stream.data(), stream.size(), bytes.data(), bytes.size());
    if (n < 0) {
        throw ForgeError(Describe(fileName, offset, name) + " could not be packed");
    }
    PackedEntry e{offset, std::move(name), {type}};
    // The other types have a fixed unpacked size, so only this one stores its own, between the
    // type byte and the length field.
    if (type == PACKED_EXPLICIT) {
        PutBigEndian32(e.bytes, static_cast<uint32_t>(bytes.size()));
    }
    // The length is stored with its bits inverted and counts the leading zeros as well as the
    // stream: a sum of 100 is written as 0xFFFFFF9B.
    PutBigEndian32(e.bytes, ~static_cast<uint32_t>(PACKED_LEADING_BYTES + static_cast<size_t>(n)));
    e.bytes.insert(e.bytes.end(), PACKED_LEADING_BYTES, 0);
    e.bytes.insert(e.bytes.end(), stream.begin(), stream.begin() + n);
    return e;
}

ArchiveBuilder::ArchiveBuilder(std::string fileName)
    : m_fileName(std::move(fileName)), m_codec(std::make_unique<Lzss>()) {}
// The destructor and the moves are defined here because the header only declares Lzss, and
// unique_ptr needs the complete type to delete it.
ArchiveBuilder::~ArchiveBuilder() = default;
ArchiveBuilder::ArchiveBuilder(ArchiveBuilder&&) noexcept = default;
ArchiveBuilder& ArchiveBuilder::operator=(ArchiveBuilder&&) noexcept = default;

void ArchiveBuilder::Add(uint32_t offset, std::string name, uint8_t type, const std::vector<uint8_t>& bytes) {
    Add(PackEntry(*m_codec, m_fileName, offset, std::move(name), type, bytes));
}

void ArchiveBuilder::Add(PackedEntry entry) {
    m_entries.push_back(std::move(entry));
}

std::vector<uint8_t> ArchiveBuilder::Build() const {
    std::vector<const PackedEntry*> order;
    for (const auto& e : m_entries) {
        order.push_back(&e);
    }
    // Entries at the same offset stay in the order they were added, so the message about them is
    // the same on each run.
    std::stable_sort(order.begin(), order.end(),
                     [](const PackedEntry* a, const PackedEntry* b) { return a->offset < b->offset; });

    std::ostringstream problems;
    for (size_t i = 0; i < order.size(); ++i) {
        const PackedEntry& e = *order[i];
        std::string what = Describe(m_fileName, e.offset, e.name);
        if (e.offset < ARCHIVE_HEADER_SIZE) {
            problems << "\n  " << what << " overlaps the file header (" << ARCHIVE_HEADER_SIZE << " bytes)";
            continue;
        }
        if (i + 1 < order.size()) {
            const PackedEntry& next = *order[i + 1];
            if (next.offset == e.offset) {
                problems << "\n  " << what << " shares its offset with \"" << next.name << "\"";
                continue;
            }
            // Cannot wrap: the list is sorted and equal offsets were dealt with above. With
            // offsets 100 and 150 the room is 50, so an entry of 50 bytes fits and one of 51 is
            // reported. The last entry has no such limit.
            uint64_t room = next.offset - e.offset;
            if (e.bytes.size() > room) {
                problems << "\n  " << what << " packs to " << e.bytes.size() << " bytes but has room for "
                         << room << " before \"" << next.name << "\" at " << next.offset;
            }
        }
    }
    if (!problems.str().empty()) {
        throw ForgeError("entries do not fit:" + problems.str());
    }

    // Starting at the header size gives a builder without entries a file of just the header.
    size_t end = ARCHIVE_HEADER_SIZE;
    for (const auto* e : order) {
        end = std::max(end, e->offset + e->bytes.size());
    }
    std::vector<uint8_t> file(end, 0);
    std::memcpy(file.data(), kArchiveHeader, ARCHIVE_HEADER_SIZE);
    for (const auto* e : order) {
        std::copy(e->bytes.begin(), e->bytes.end(), file.begin() + e->offset);
    }
    return file;
}

void ArchiveBuilder::Write(const std::filesystem::path& path) const {
    WriteFileAtomically(path, Build());
}

} // namespace forge
