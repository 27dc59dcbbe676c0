#include "compound_file.h"

#include <algorithm>
#include <cstdint>

namespace xlsx {

namespace {

constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kEntryBytes = 128;
constexpr std::size_t kNameBytes = 64;
constexpr std::size_t kHeaderFatSectors = 109;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;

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

class CompoundFile {
public:
    explicit CompoundFile(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::vector<std::string>> entries() {
        if (bytes_.size() < kHeaderBytes || word16(bytes_, 0x1C) != 0xFFFE)
            return std::nullopt;
        const unsigned shift = word16(bytes_, 0x1E);
        if (shift != 9 && shift != 12)
            return std::nullopt;
        sectorBytes_ = std::size_t(1) << shift;
        sectors_ = (bytes_.size() - kHeaderBytes + sectorBytes_ - 1) / sectorBytes_;
        if (!readFat())
            return std::nullopt;
        std::vector<std::string> names;
        // each sector is visited once at most: a chain that loops is damaged
        std::vector<bool> seen(sectors_, false);
        for (std::uint32_t s = word32(bytes_, 0x30); s != kEndOfChain; s = fat_[s]) {
            if (s >= sectors_ || s >= fat_.size() || seen[s])
                return std::nullopt;
            seen[s] = true;
            for (std::size_t e = 0; e < sectorBytes_ / kEntryBytes; ++e)
                if (!entry(offsetOf(s) + e * kEntryBytes, names))
                    return std::nullopt;
        }
        return names;
    }

private:
    std::size_t offsetOf(std::uint32_t sector) const {
        return kHeaderBytes + std::size_t(sector) * sectorBytes_;
    }
    bool whole(std::uint32_t sector) const {
        return sector < sectors_ && offsetOf(sector) + sectorBytes_ <= bytes_.size();
    }

    // The FAT from the sectors the header and the DIFAT chain list.
    bool readFat() {
        std::vector<std::uint32_t> fatSectors;
        for (std::size_t i = 0; i < kHeaderFatSectors; ++i)
            fatSectors.push_back(word32(bytes_, 0x4C + 4 * i));
        const std::size_t perSector = sectorBytes_ / 4;
        std::uint32_t difat = word32(bytes_, 0x44);
        for (std::size_t hops = 0; difat < kEndOfChain - 1; ++hops) {
            if (!whole(difat) || hops > sectors_)
                return false;
            for (std::size_t i = 0; i + 1 < perSector; ++i)
                fatSectors.push_back(word32(bytes_, offsetOf(difat) + 4 * i));
            difat = word32(bytes_, offsetOf(difat) + 4 * (perSector - 1));
        }
        for (const std::uint32_t sector : fatSectors) {
            if (sector == kFreeSector || sector == kEndOfChain)
                continue;
            if (!whole(sector))
                return false;
            for (std::size_t i = 0; i < perSector && fat_.size() < sectors_; ++i)
                fat_.push_back(word32(bytes_, offsetOf(sector) + 4 * i));
        }
        return !fat_.empty();
    }

    bool entry(std::size_t at, std::vector<std::string>& names) const {
        const std::uint16_t length = word16(bytes_, at + kNameBytes);
        const unsigned type = static_cast<unsigned char>(bytes_[at + kNameBytes + 2]);
        if (type == 0) // unused
            return true;
        if (length > kNameBytes || length % 2 != 0 || type > 5)
            return false;
        std::string name; // the length counts the closing NUL
        for (std::size_t i = 0; i + 2 < length; i += 2) {
            const std::uint16_t c = word16(bytes_, at + i);
            name += c > 0 && c < 0x80 ? static_cast<char>(c) : '?';
        }
        names.push_back(std::move(name));
        return true;
    }

    std::string_view bytes_;
    std::size_t sectorBytes_ = 0, sectors_ = 0;
    std::vector<std::uint32_t> fat_;
};

} // namespace

std::optional<std::vector<std::string>> compoundFileEntries(std::string_view bytes) {
    return CompoundFile(bytes).entries();
}

bool isEncryptedPackage(const std::vector<std::string>& entries) {
    const auto has = [&entries](std::string_view name) {
        return std::find(entries.begin(), entries.end(), name) != entries.end();
    };
    return has("EncryptionInfo") && has("EncryptedPackage");
}

} // namespace xlsx
