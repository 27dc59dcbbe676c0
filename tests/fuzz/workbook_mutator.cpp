// The reading target's mutations of a workbook's structure. Flipping bytes of
// a zip archive mostly breaks its checksums, so an .xlsx or .ods is unpacked,
// one of its XML parts changed where a reader must be careful (a shared-string
// index, a cell reference, a repeat count, a type, an element copied many
// times, a long text) and packed again; an .xls has the row, column and index
// fields of its BIFF records changed in place. Anything else, and now and then
// a workbook too, gets libFuzzer's own byte mutations.

#include <zip.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using Random = std::minstd_rand;

// Past these the mutation is left to libFuzzer: the runs stay quick.
constexpr std::size_t kMostInflated = 4u << 20;
constexpr std::size_t kMostText = 256u << 10;

std::size_t below(Random& random, std::size_t count) {
    return count == 0 ? 0 : static_cast<std::size_t>(random()) % count;
}

// Numbers at the edges of what the readers check: the grid, 16 and 32 bits,
// the shared-string table, negative and beyond 2^64.
constexpr std::array<std::string_view, 22> kNumbers = {
    "0",          "-1",         "1",
    "2",          "9",          "255",
    "256",        "16383",      "16384",
    "16385",      "65535",      "65536",
    "1048575",    "1048576",    "1048577",
    "999999",     "2147483647", "2147483648",
    "4294967295", "4294967296", "18446744073709551616",
    "1e308"};

constexpr std::array<std::string_view, 12> kReferences = {
    "A0", "I0", "A1", "XFD1", "XFE1", "A1048576", "A1048577", "XFD1048576", "A01", "a1", "1", "B"};

constexpr std::array<std::string_view, 14> kTypes = {
    "s",     "n",          "str",  "inlineStr", "b",       "e",        "d",
    "float", "percentage", "date", "time",      "boolean", "currency", "string"};

// Positions of `needle` in `text`, at most a few thousand.
std::vector<std::size_t> found(const std::string& text, std::string_view needle) {
    std::vector<std::size_t> at;
    for (std::size_t i = text.find(needle); i != std::string::npos && at.size() < 4096;
         i = text.find(needle, i + 1))
        at.push_back(i);
    return at;
}

// The value of an attribute whose name ends in one of `names`, replaced.
bool replaceAttribute(std::string& xml, std::initializer_list<std::string_view> names,
                      std::string_view by, Random& random) {
    std::vector<std::size_t> starts;
    for (std::string_view name : names)
        for (std::size_t at : found(xml, std::string(name) + "=\""))
            starts.push_back(at + name.size() + 2);
    if (starts.empty())
        return false;
    const std::size_t start = starts[below(random, starts.size())];
    const std::size_t end = xml.find('"', start);
    if (end == std::string::npos)
        return false;
    xml.replace(start, end - start, by);
    return true;
}

// A run of digits in an element's text or an attribute, replaced by an edge number.
bool replaceNumber(std::string& xml, Random& random) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < xml.size() && starts.size() < 4096; ++i)
        if (xml[i] >= '0' && xml[i] <= '9' && i > 0 && (xml[i - 1] == '>' || xml[i - 1] == '"'))
            starts.push_back(i);
    if (starts.empty())
        return false;
    const std::size_t start = starts[below(random, starts.size())];
    std::size_t end = start;
    while (end < xml.size() && ((xml[end] >= '0' && xml[end] <= '9') || xml[end] == '.'))
        ++end;
    xml.replace(start, end - start, kNumbers[below(random, kNumbers.size())]);
    return true;
}

// One element of a kind a sheet has many of, copied up to a few hundred
// times in place, or removed.
bool repeatElement(std::string& xml, Random& random) {
    constexpr std::array<std::string_view, 7> kNames = {
        "c", "row", "si", "v", "table:table-row", "table:table-cell", "text:p"};
    const std::string_view name = kNames[below(random, kNames.size())];
    std::vector<std::size_t> starts = found(xml, "<" + std::string(name));
    if (starts.empty())
        return false;
    const std::size_t start = starts[below(random, starts.size())];
    const std::size_t close = xml.find("</" + std::string(name) + ">", start);
    const std::size_t tagEnd = xml.find('>', start);
    if (tagEnd == std::string::npos)
        return false;
    const std::size_t end =
        xml[tagEnd - 1] == '/' || close == std::string::npos ? tagEnd + 1 : close + name.size() + 3;
    const std::string element = xml.substr(start, end - start);
    if (random() % 4 == 0) {
        xml.erase(start, end - start);
        return true;
    }
    const std::size_t copies = 1 + below(random, 300);
    if (element.size() * copies > kMostText)
        return false;
    std::string many;
    for (std::size_t i = 0; i < copies; ++i)
        many += element;
    xml.insert(end, many);
    return true;
}

// A long text where a cell's text or value goes.
bool lengthenText(std::string& xml, Random& random) {
    std::vector<std::size_t> ends;
    for (std::string_view tag : {"</t>", "</v>", "</text:p>"})
        for (std::size_t at : found(xml, tag))
            ends.push_back(at);
    if (ends.empty())
        return false;
    const std::size_t length = std::size_t(1) << (4 + below(random, 14));
    xml.insert(ends[below(random, ends.size())], std::string(length, random() % 2 ? '7' : 'x'));
    return true;
}

bool mutateXml(std::string& xml, Random& random) {
    switch (below(random, 7)) {
    case 0:
        return replaceNumber(xml, random);
    case 1:
        return replaceAttribute(xml, {" r"}, kReferences[below(random, kReferences.size())],
                                random);
    case 2:
        return replaceAttribute(xml, {" t", ":value-type"}, kTypes[below(random, kTypes.size())],
                                random);
    case 3:
        return replaceAttribute(xml, {"-repeated", ":c", " count", " uniqueCount", " s"},
                                kNumbers[below(random, kNumbers.size())], random);
    case 4:
        return repeatElement(xml, random);
    case 5:
        return lengthenText(xml, random);
    default: {
        const std::size_t size = xml.size();
        xml.resize(size + 64);
        xml.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(xml.data()), size, xml.size()));
        return true;
    }
    }
}

struct Entry {
    std::string name, bytes;
};

std::optional<std::vector<Entry>> unpack(const std::string& archive) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!zip) {
        if (source)
            zip_source_free(source);
        return std::nullopt;
    }
    std::vector<Entry> entries;
    std::size_t total = 0;
    bool whole = true;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count && whole; ++i) {
        zip_stat_t stat;
        zip_file_t* file = zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) == 0
                               ? zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)
                               : nullptr;
        whole = file && (stat.valid & ZIP_STAT_SIZE) && total + stat.size <= kMostInflated;
        if (whole) {
            Entry entry{stat.name, std::string(stat.size, '\0')};
            whole = zip_fread(file, entry.bytes.data(), stat.size) ==
                    static_cast<zip_int64_t>(stat.size);
            total += stat.size;
            entries.push_back(std::move(entry));
        }
        if (file)
            zip_fclose(file);
    }
    zip_discard(zip);
    return whole ? std::optional(std::move(entries)) : std::nullopt;
}

std::optional<std::string> pack(const std::vector<Entry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!buffer)
        return std::nullopt;
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    bool added = zip != nullptr;
    for (const Entry& entry : entries) {
        if (!added)
            break;
        zip_source_t* data = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(zip, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 && data)
            zip_source_free(data);
        // an OpenDocument's mimetype comes first and stored, as the format asks
        added = index >= 0 && zip_set_file_compression(
                                  zip, static_cast<zip_uint64_t>(index),
                                  entry.name == "mimetype" ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1) == 0;
    }
    std::optional<std::string> packed;
    if (added && zip_close(zip) == 0 && zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
        if (zip_source_read(buffer, bytes.data(), bytes.size()) == size)
            packed = std::move(bytes);
        zip_source_close(buffer);
    } else if (zip) {
        zip_discard(zip);
    }
    zip_source_free(buffer);
    return packed;
}

std::optional<std::string> mutateZip(const std::string& archive, Random& random) {
    std::optional<std::vector<Entry>> entries = unpack(archive);
    if (!entries)
        return std::nullopt;
    std::vector<std::size_t> xml;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const std::string& name = (*entries)[i].name;
        const bool rows = name.find("sheet") != std::string::npos ||
                          name.find("content") != std::string::npos ||
                          name.find("haredStrings") != std::string::npos;
        // the parts with rows and strings are picked more often than the rest
        for (int weight = rows ? 4 : 1; weight > 0 && name.ends_with(".xml"); --weight)
            xml.push_back(i);
        if (name.ends_with(".rels"))
            xml.push_back(i);
    }
    if (xml.empty() || !mutateXml((*entries)[xml[below(random, xml.size())]].bytes, random))
        return std::nullopt;
    return pack(*entries);
}

// An .xls: a BIFF record's header (type, length) found in the bytes, and a
// field of it set to an edge value; the sector chains are left as they are.
std::optional<std::string> mutateBiff(std::string file, Random& random) {
    struct Field {
        std::uint16_t type, length, offset, width;
    };
    constexpr std::array<Field, 12> kFields = {{
        {0x00FD, 10, 0, 2},  // LABELSST row
        {0x00FD, 10, 2, 2},  // column
        {0x00FD, 10, 6, 4},  // shared-string index
        {0x0203, 14, 0, 2},  // NUMBER row
        {0x0203, 14, 2, 2},  // column
        {0x027E, 10, 0, 2},  // RK row
        {0x027E, 10, 6, 4},  // RK value
        {0x0200, 14, 0, 4},  // DIMENSIONS first row
        {0x0200, 14, 4, 4},  // last row
        {0x0200, 14, 10, 2}, // last column
        {0x00FC, 0, 0, 4},   // SST count, whatever its length
        {0x00FC, 0, 4, 4},   // unique count
    }};
    const Field& field = kFields[below(random, kFields.size())];
    std::vector<std::size_t> records;
    for (std::size_t i = 0; i + 4 + field.offset + field.width <= file.size(); ++i) {
        const auto byte = [&](std::size_t k) {
            return unsigned(static_cast<std::uint8_t>(file[k]));
        };
        const unsigned type = byte(i) | byte(i + 1) << 8u, length = byte(i + 2) | byte(i + 3) << 8u;
        if (type == field.type && (field.length == 0 ? length >= 8 : length == field.length))
            records.push_back(i + 4 + field.offset);
    }
    if (records.empty())
        return std::nullopt;
    constexpr std::array<std::uint32_t, 10> kValues = {0,     1,     255,     256,    16383,
                                                       65535, 65536, 1048576, 999999, 0xFFFFFFFF};
    std::uint32_t value = kValues[below(random, kValues.size())];
    const std::size_t at = records[below(random, records.size())];
    for (std::size_t k = 0; k < field.width; ++k, value >>= 8)
        file[at + k] = static_cast<char>(value & 0xFF);
    return file;
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    Random random(seed);
    if (size > 5 && random() % 8 != 0) {
        // the first byte is the settings, the rest the file
        const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
        std::optional<std::string> mutated;
        if (file.starts_with("PK\x03\x04"))
            mutated = mutateZip(file, random);
        else if (file.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            mutated = mutateBiff(file, random);
        if (mutated && mutated->size() + 1 <= maxSize) {
            std::memcpy(data + 1, mutated->data(), mutated->size());
            return mutated->size() + 1;
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
