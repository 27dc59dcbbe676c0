/*
 * Reads a compound file held in memory. read() takes the sector size from the header, builds the
 * FAT from the sector numbers listed in the header and along the DIFAT chain, and then walks the
 * directory chain into entries. stream() reads an entry at or above the header's cutoff along the
 * FAT in file sectors. A smaller entry is read along the mini FAT in 64-byte units of the root
 * entry's stream. Each public function builds a fresh CompoundFile and calls read() before using
 * entries() or stream(), and it returns nothing as soon as any bound, loop or chain check fails.
 */
#include "compound_file.h"

#include <algorithm>
#include <cstdint>

namespace xlsx {

namespace {

constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kEntryBytes = 128;
constexpr std::size_t kNameBytes = 64;
// The header lists 109 FAT sector numbers from 0x4C on, and 0x4C + 4 * 109 = 0x200 is the end of
// the 512-byte header.
constexpr std::size_t kHeaderFatSectors = 109;
constexpr std::size_t kMiniSectorBytes = 64;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr unsigned kStreamEntry = 2, kRootEntry = 5;

// Little-endian: the loop starts from the highest byte, so bytes 01 02 03 04 give 0x04030201.
std::uint32_t word32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
std::uint16_t word16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

struct Entry {
    std::string name;
    unsigned type = 0;
    std::uint32_t start = 0;
    std::size_t size = 0;
};

class CompoundFile {
public:
    explicit CompoundFile(std::string_view bytes) : bytes_(bytes) {}

    // The header, the FAT and the directory; false when any is damaged.
    bool read() {
        // The header must be complete and carry 0xFFFE at 0x1C before any other field is read.
        if (bytes_.size() < kHeaderBytes || word16(bytes_, 0x1C) != 0xFFFE)
            return false;
        const unsigned shift = word16(bytes_, 0x1E);
        if (shift != 9 && shift != 12)
            return false;
        // A shift of 9 gives 512-byte sectors and a shift of 12 gives 4096-byte ones.
        sectorBytes_ = std::size_t(1) << shift;
        // This rounds up, so a last partial sector counts. For example, 1600 bytes with 512-byte
        // sectors gives (1088 + 511) / 512 = 3 sectors.
        sectors_ = (bytes_.size() - kHeaderBytes + sectorBytes_ - 1) / sectorBytes_;
        if (!readFat())
            return false;
        // each sector is visited once at most: a chain that loops is damaged
        std::vector<bool> seen(sectors_, false);
        // The directory chain starts at the word at 0x30 and is followed through fat_. Each sector
        // holds 4 entries (512 / 128) or 32 entries (4096 / 128).
        for (std::uint32_t s = word32(bytes_, 0x30); s != kEndOfChain; s = fat_[s]) {
            // The check against fat_.size() is what makes the next fat_[s] step in bounds.
            if (s >= sectors_ || s >= fat_.size() || seen[s] || !whole(s))
                return false;
            seen[s] = true;
            for (std::size_t e = 0; e < sectorBytes_ / kEntryBytes; ++e)
                if (!entry(offsetOf(s) + e * kEntryBytes))
                    return false;
        }
        return true;
    }

    const std::vector<Entry>& entries() const { return entries_; }

    std::optional<std::string> stream(const Entry& entry) const {
        // Only at this point is the mini stream needed, so the root entry and the mini FAT are
        // read for each call.
        if (entry.size >= word32(bytes_, 0x38)) // at the mini stream's cutoff or above
            return chain(fat_, entry.start, entry.size, sectorBytes_, bytes_, kHeaderBytes);
        // the mini stream is the root's stream, its FAT a stream of the file's sectors
        const auto root = std::find_if(entries_.begin(), entries_.end(),
                                       [](const Entry& e) { return e.type == kRootEntry; });
        if (root == entries_.end())
            return std::nullopt;
        const std::optional<std::string> mini =
            chain(fat_, root->start, root->size, sectorBytes_, bytes_, kHeaderBytes);
        const std::size_t miniFatSectors = word32(bytes_, 0x40);
        // A mini FAT count above the file's sectors is rejected before it is multiplied by the
        // sector size.
        if (!mini || miniFatSectors > sectors_)
            return std::nullopt;
        const std::optional<std::string> miniFatBytes =
            chain(fat_, word32(bytes_, 0x3C), miniFatSectors * sectorBytes_, sectorBytes_, bytes_,
                  kHeaderBytes);
        if (!miniFatBytes)
            return std::nullopt;
        // A trailing part shorter than 4 bytes is dropped.
        std::vector<std::uint32_t> miniFat(miniFatBytes->size() / 4);
        for (std::size_t i = 0; i < miniFat.size(); ++i)
            miniFat[i] = word32(*miniFatBytes, 4 * i);
        // The mini stream has no header, so its 64-byte units start at offset 0.
        return chain(miniFat, entry.start, entry.size, kMiniSectorBytes, *mini, 0);
    }

private:
    std::size_t offsetOf(std::uint32_t sector) const {
        return kHeaderBytes + std::size_t(sector) * sectorBytes_;
    }
    bool whole(std::uint32_t sector) const {
        return sector < sectors_ && offsetOf(sector) + sectorBytes_ <= bytes_.size();
    }

    // `size` bytes along the chain from `start` through `table`, of sectors of
    // `unit` bytes from `base` in `in`; nothing when the chain loops, ends
    // early or leaves `in` (a last sector cut short holds what it needs).
    static std::optional<std::string> chain(const std::vector<std::uint32_t>& table,
                                            std::uint32_t start, std::size_t size, std::size_t unit,
                                            std::string_view in, std::size_t base) {
        // This is the number of units that `in` holds, a partial last one included. seen is sized
        // to this number or the table's length, whichever is smaller, so any link past either one
        // fails.
        const std::size_t sectors = in.size() > base ? (in.size() - base + unit - 1) / unit : 0;
        if (size > in.size())
            return std::nullopt;
        std::string out;
        out.reserve(size);
        std::vector<bool> seen(std::min(sectors, table.size()), false);
        // The loop ends on the byte count, not on an end marker. For example, 100 bytes in 64-byte
        // units take 64 bytes and then 36, and the link after the second unit is never followed.
        for (std::uint32_t s = start; out.size() < size; s = table[s]) {
            if (s >= seen.size() || seen[s])
                return std::nullopt;
            seen[s] = true;
            const std::size_t at = base + std::size_t(s) * unit;
            const std::size_t take = std::min(unit, size - out.size());
            if (at + take > in.size())
                return std::nullopt;
            out.append(in.substr(at, take));
        }
        return out;
    }

    // The FAT from the sectors the header and the DIFAT chain list.
    bool readFat() {
        std::vector<std::uint32_t> fatSectors;
        for (std::size_t i = 0; i < kHeaderFatSectors; ++i)
            fatSectors.push_back(word32(bytes_, 0x4C + 4 * i));
        const std::size_t perSector = sectorBytes_ / 4;
        std::uint32_t difat = word32(bytes_, 0x44);
        // Any value from kEndOfChain - 1 upward ends the DIFAT chain. The hop count bounds a chain
        // that loops.
        for (std::size_t hops = 0; difat < kEndOfChain - 1; ++hops) {
            if (!whole(difat) || hops > sectors_)
                return false;
            // The last word of each DIFAT sector links to the next one, and the rest are FAT
            // sector numbers, 127 of them per 512-byte sector.
            for (std::size_t i = 0; i + 1 < perSector; ++i)
                fatSectors.push_back(word32(bytes_, offsetOf(difat) + 4 * i));
            difat = word32(bytes_, offsetOf(difat) + 4 * (perSector - 1));
        }
        for (const std::uint32_t sector : fatSectors) {
            if (sector == kFreeSector || sector == kEndOfChain)
                continue;
            if (!whole(sector))
                return false;
            // fat_ is capped at one entry per file sector. A 512-byte FAT sector adds up to 128
            // entries.
            for (std::size_t i = 0; i < perSector && fat_.size() < sectors_; ++i)
                fat_.push_back(word32(bytes_, offsetOf(sector) + 4 * i));
        }
        // A file whose FAT sectors are all free or end markers gives an empty FAT and fails.
        return !fat_.empty();
    }

    bool entry(std::size_t at) {
        // The name's length in bytes is at offset 64 and the type byte at offset 66, after the
        // name field.
        const std::uint16_t length = word16(bytes_, at + kNameBytes);
        const unsigned type = static_cast<unsigned char>(bytes_[at + kNameBytes + 2]);
        if (type == 0) // unused
            return true;
        // The length is in bytes of two-byte units, so it must be even and fit the 64-byte name
        // field.
        if (length > kNameBytes || length % 2 != 0 || type > 5)
            return false;
        Entry e;
        e.type = type;
        // For example, a length of 10 gives four characters, and the fifth unit is the closing
        // NUL. Units outside 1 to 127 become '?'.
        for (std::size_t i = 0; i + 2 < length; i += 2) { // the length counts the closing NUL
            const std::uint16_t c = word16(bytes_, at + i);
            e.name += c > 0 && c < 0x80 ? static_cast<char>(c) : '?';
        }
        e.start = word32(bytes_, at + 0x74);
        // a version 3 file's size is 32 bits, whatever the high word holds
        const std::uint64_t high = sectorBytes_ == 512 ? 0 : word32(bytes_, at + 0x78 + 4);
        if (high != 0)
            return false; // beyond any file this reads
        e.size = word32(bytes_, at + 0x78);
        entries_.push_back(std::move(e));
        return true;
    }

    std::string_view bytes_;
    std::size_t sectorBytes_ = 0, sectors_ = 0;
    std::vector<std::uint32_t> fat_;
    std::vector<Entry> entries_;
};

bool sameName(std::string_view a, std::string_view b) {
    // Only the ASCII letters are folded, which is enough because the entry names hold nothing but
    // ASCII and '?'.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::optional<std::vector<std::string>> compoundFileEntries(std::string_view bytes) {
    CompoundFile file(bytes);
    if (!file.read())
        return std::nullopt;
    // The names come in directory order and include the root and any non-stream entries. Unused
    // entries are absent.
    std::vector<std::string> names;
    for (const Entry& e : file.entries())
        names.push_back(e.name);
    return names;
}

std::optional<std::string> compoundFileStream(std::string_view bytes, std::string_view name) {
    CompoundFile file(bytes);
    if (!file.read())
        return std::nullopt;
    // The first stream entry whose name matches wins. The root and the other entry types are never
    // returned even when their names match.
    for (const Entry& e : file.entries())
        if (e.type == kStreamEntry && sameName(e.name, name))
            return file.stream(e);
    return std::nullopt;
}

bool isEncryptedPackage(const std::vector<std::string>& entries) {
    const auto has = [&entries](std::string_view name) {
        return std::find(entries.begin(), entries.end(), name) != entries.end();
    };
    // Unlike compoundFileStream, the names here must match exactly, case included, and both must
    // be present.
    return has("EncryptionInfo") && has("EncryptedPackage");
}

} // namespace xlsx
