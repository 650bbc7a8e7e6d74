// The version library: finds the version resource in an NE or PE file, parses it into
// a tree with every length checked, and writes the tree back out in the 16-bit layout
// (see version_info.h). Queries walk that layout, again checking every length.
//
// File layouts read here, from the published executable formats:
//  - MZ header: "MZ" at 0, the offset of the new header at 0x3C.
//  - NE: "NE" at the new header; resource table offset (relative to the new header) at
//    +0x24, resident-name table offset at +0x26, which ends the resource table. The
//    table is an alignment shift word, then per type: type id (0 ends; 0x8000 | 16 is
//    the version type), count, 4 reserved bytes, and `count` 12-byte entries whose
//    first two words are the offset and length in units of 1 << shift.
//  - PE: "PE\0\0", the 20-byte file header (section count at +2, optional header size
//    at +16), the optional header (magic 0x10B or 0x20B; the data directories at +96 or
//    +112, their number at +92 or +108; the resource directory is entry 2), then
//    40-byte section headers (virtual size +8, address +12, raw size +16, raw offset
//    +20). The resource tree has three levels, type / name / language, each a 16-byte
//    directory header (named and id entry counts at +12 and +14) and 8-byte entries
//    (id, offset; the offset's high bit marks a subdirectory); the leaf is a data entry
//    holding the data's address and size. The tree is read within the section that
//    holds its start; the data, wherever a section holds it.
//  - Version nodes: NE as the 16-bit layout; PE with a type word after the two length
//    words (1 = text) and UTF-16 keys and texts, a text's value length counting
//    characters.
#include "platform/version_info.h"

#include "platform/dos_view.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint16_t get16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t *p) { return get16(p) | static_cast<uint32_t>(get16(p + 2)) << 16; }
void put16(uint8_t *p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
size_t align4(size_t n) { return (n + 3) & ~size_t(3); }

// ---- Where the bytes come from -------------------------------------------------------

// Random access to an executable's bytes; a read that reaches past the end fails whole.
class Image {
public:
    virtual ~Image() = default;
    virtual uint64_t size() const = 0;
    virtual bool read(uint64_t offset, void *out, size_t n) const = 0;

    bool read16(uint64_t offset, uint16_t &v) const
    {
        uint8_t b[2];
        if (!read(offset, b, 2))
            return false;
        v = get16(b);
        return true;
    }
    bool read32(uint64_t offset, uint32_t &v) const
    {
        uint8_t b[4];
        if (!read(offset, b, 4))
            return false;
        v = get32(b);
        return true;
    }

protected:
    bool inside(uint64_t offset, size_t n) const { return offset <= size() && n <= size() - offset; }
};

class MemoryImage : public Image {
public:
    MemoryImage(const void *bytes, size_t size) : bytes_(static_cast<const uint8_t *>(bytes)), size_(bytes ? size : 0) {}
    uint64_t size() const override { return size_; }
    bool read(uint64_t offset, void *out, size_t n) const override
    {
        if (!inside(offset, n))
            return false;
        if (n)
            std::memcpy(out, bytes_ + offset, n);
        return true;
    }

private:
    const uint8_t *bytes_;
    size_t size_;
};

// Only a regular file can be an executable; opening anything else (a FIFO, a device)
// could wait forever or never end.
bool isRegularFile(const char *dosName)
{
    char hostPath[4096];
    struct stat st;
    return dosName && DosHostPath(dosName, 0, hostPath, sizeof hostPath) >= 0 && stat(hostPath, &st) == 0 &&
           S_ISREG(st.st_mode);
}

// A file opened by its DOS name; closed with the object.
class FileImage : public Image {
public:
    explicit FileImage(const char *dosName) : file_(isRegularFile(dosName) ? DosOpen(dosName, DOS_OPEN_READ) : -1)
    {
        if (file_ >= 0) {
            int32_t end = DosSeek(file_, 0, DOS_SEEK_END);
            size_ = end > 0 ? static_cast<uint64_t>(end) : 0;
        }
    }
    ~FileImage() override
    {
        if (file_ >= 0)
            DosClose(file_);
    }
    FileImage(const FileImage &) = delete;
    FileImage &operator=(const FileImage &) = delete;

    bool open() const { return file_ >= 0; }
    uint64_t size() const override { return size_; }
    // Headers and the resource tree are read in many small pieces close together, so
    // reads go through one window of the file.
    bool read(uint64_t offset, void *out, size_t n) const override
    {
        if (!inside(offset, n) || file_ < 0)
            return false;
        if (offset >= windowStart_ && offset + n <= windowStart_ + windowLength_) {
            std::memcpy(out, window_ + (offset - windowStart_), n);
            return true;
        }
        if (n > sizeof window_)
            return readAt(offset, out, n);
        const size_t length = static_cast<size_t>(std::min<uint64_t>(sizeof window_, size_ - offset));
        windowLength_ = 0;
        if (!readAt(offset, window_, length))
            return false;
        windowStart_ = offset;
        windowLength_ = length;
        std::memcpy(out, window_, n);
        return true;
    }

private:
    bool readAt(uint64_t offset, void *out, size_t n) const
    {
        if (DosSeek(file_, static_cast<int32_t>(offset), DOS_SEEK_SET) != static_cast<int32_t>(offset))
            return false;
        auto *p = static_cast<uint8_t *>(out);
        while (n > 0) {
            int32_t got = DosRead(file_, p, static_cast<uint32_t>(n));
            if (got <= 0)
                return false;
            p += got;
            n -= static_cast<size_t>(got);
        }
        return true;
    }

    int file_;
    uint64_t size_ = 0;
    mutable uint8_t window_[4096];
    mutable uint64_t windowStart_ = 0;
    mutable size_t windowLength_ = 0;
};

// ---- Finding the resource ------------------------------------------------------------

// The raw bytes of a version resource and the layout they are in.
struct RawResource {
    std::vector<uint8_t> bytes;
    bool wide = false;  // the 32-bit layout (UTF-16, type words)
};

// Longest version resource read: a root length is a 16-bit number.
constexpr size_t kMaxResource = 65535;

bool readResourceBytes(const Image &image, uint64_t offset, uint64_t length, RawResource &out)
{
    length = std::min<uint64_t>(length, kMaxResource);
    if (length == 0)
        return false;
    out.bytes.resize(static_cast<size_t>(length));
    return image.read(offset, out.bytes.data(), out.bytes.size());
}

bool findNeResource(const Image &image, uint64_t header, RawResource &out)
{
    uint16_t tableOffset, namesOffset;
    if (!image.read16(header + 0x24, tableOffset) || !image.read16(header + 0x26, namesOffset))
        return false;
    // The resident-name table follows the resource table; where it does not, the table
    // may run to the end of the file (it is never longer than a 16-bit offset reaches).
    uint64_t tableStart = header + tableOffset;
    if (tableStart >= image.size())
        return false;
    uint64_t tableLength = namesOffset > tableOffset ? namesOffset - tableOffset : 0xFFFF;
    tableLength = std::min<uint64_t>(tableLength, image.size() - tableStart);
    std::vector<uint8_t> table(static_cast<size_t>(tableLength));
    if (table.size() < 2 || !image.read(tableStart, table.data(), table.size()))
        return false;

    unsigned shift = get16(table.data());
    if (shift > 24)  // no file aligns its resources on more than 16 MB
        return false;
    size_t pos = 2;
    while (pos + 2 <= table.size()) {
        uint16_t type = get16(&table[pos]);
        if (type == 0 || pos + 8 > table.size())
            return false;
        size_t count = get16(&table[pos + 2]);
        size_t entries = pos + 8;
        if (count > (table.size() - entries) / 12)
            return false;  // the entries run past the table
        if (type == (0x8000 | 16) && count > 0) {
            const uint8_t *e = &table[entries];
            uint64_t offset = uint64_t(get16(e)) << shift;
            uint64_t length = uint64_t(get16(e + 2)) << shift;
            if (offset >= image.size())
                return false;
            out.wide = false;
            return readResourceBytes(image, offset, std::min(length, image.size() - offset), out);
        }
        pos = entries + count * 12;
    }
    return false;
}

struct Section {
    uint32_t address, virtualSize, rawSize, rawOffset;
};

// The first section whose raw data in the file holds all n bytes at a relative virtual
// address; null when none does.
const Section *sectionHolding(const std::vector<Section> &sections, uint32_t rva, uint64_t n)
{
    for (const Section &s : sections) {
        if (rva < s.address)
            continue;
        uint64_t into = rva - s.address;
        if (into < s.rawSize && n <= s.rawSize - into)
            return &s;
    }
    return nullptr;
}

// The file offset of n bytes at a relative virtual address, when they all lie in the
// file's raw data of one section.
bool fileOffset(const std::vector<Section> &sections, uint32_t rva, uint64_t n, uint64_t &offset)
{
    const Section *s = sectionHolding(sections, rva, n);
    if (s)
        offset = uint64_t(s->rawOffset) + (rva - s->address);
    return s != nullptr;
}

bool findPeResource(const Image &image, uint64_t header, RawResource &out)
{
    uint16_t sectionCount, optionalSize, magic;
    uint64_t optional = header + 24;
    if (!image.read16(header + 6, sectionCount) || !image.read16(header + 20, optionalSize) ||
        !image.read16(optional, magic))
        return false;
    uint64_t countAt, directoriesAt;
    if (magic == 0x10B) {
        countAt = 92;
        directoriesAt = 96;
    } else if (magic == 0x20B) {
        countAt = 108;
        directoriesAt = 112;
    } else {
        return false;
    }
    uint32_t directoryCount, resourceRva;
    if (optionalSize < directoriesAt + 3 * 8 || !image.read32(optional + countAt, directoryCount) ||
        directoryCount < 3 || !image.read32(optional + directoriesAt + 2 * 8, resourceRva) || resourceRva == 0)
        return false;

    if (sectionCount == 0)
        return false;  // nothing holds the tree
    std::vector<uint8_t> raw(size_t(sectionCount) * 40);
    if (!image.read(optional + optionalSize, raw.data(), raw.size()))
        return false;
    std::vector<Section> sections(sectionCount);
    for (size_t i = 0; i < sections.size(); ++i) {
        const uint8_t *s = &raw[i * 40];
        sections[i] = {get32(s + 12), get32(s + 8), get32(s + 16), get32(s + 20)};
    }

    // The tree lies in the section that holds its start, which is looked up once: a
    // lookup per read would cost the section count for each of up to 131070 entries.
    const Section *home = sectionHolding(sections, resourceRva, 16);
    if (!home)
        return false;
    const uint64_t treeStart = uint64_t(home->rawOffset) + (resourceRva - home->address);
    const uint64_t treeRoom = home->rawSize - (resourceRva - home->address);  // the section's bytes from the tree on
    // Reads at an offset into the resource tree.
    auto treeRead32 = [&](uint64_t at, uint32_t &v) { return at + 4 <= treeRoom && image.read32(treeStart + at, v); };
    auto treeRead16 = [&](uint64_t at, uint16_t &v) { return at + 2 <= treeRoom && image.read16(treeStart + at, v); };
    // The number of entries of the directory at `dir`.
    auto entries = [&](uint64_t dir) -> uint32_t {
        uint16_t named, ids;
        return treeRead16(dir + 12, named) && treeRead16(dir + 14, ids) ? uint32_t(named) + ids : 0;
    };
    // Entry i of the directory at `dir`, which the caller knows to have it: its id word
    // and offset word.
    auto entryAt = [&](uint64_t dir, uint32_t i, uint32_t &id, uint32_t &target) {
        return treeRead32(dir + 16 + 8 * uint64_t(i), id) && treeRead32(dir + 20 + 8 * uint64_t(i), target);
    };
    auto entry = [&](uint64_t dir, uint32_t i, uint32_t &id, uint32_t &target) {
        return i < entries(dir) && entryAt(dir, i, id, target);
    };

    // The tree is walked exactly three levels deep, so an entry that leads back to a
    // directory already seen cannot make the walk go round: it ends it. The types are
    // counted once, and their entries read in order, so that the reads go through the
    // file's window in turn.
    uint32_t id = 0, target = 0;
    bool found = false;
    const uint32_t types = entries(0);
    for (uint32_t i = 0; i < types && entryAt(0, i, id, target); ++i) {
        if (id == 16) {
            found = true;
            break;
        }
    }
    if (!found || !(target & 0x80000000u))
        return false;
    if (!entry(target & 0x7FFFFFFFu, 0, id, target) || !(target & 0x80000000u))
        return false;  // the first name
    if (!entry(target & 0x7FFFFFFFu, 0, id, target) || (target & 0x80000000u))
        return false;  // the first language: a data entry
    uint32_t dataRva, dataSize;
    if (!treeRead32(target, dataRva) || !treeRead32(uint64_t(target) + 4, dataSize))
        return false;
    uint64_t length = std::min<uint64_t>(dataSize, kMaxResource);
    uint64_t offset;
    if (length == 0 || !fileOffset(sections, dataRva, length, offset))
        return false;
    out.wide = true;
    return readResourceBytes(image, offset, length, out);
}

bool findVersionResource(const Image &image, RawResource &out)
{
    uint8_t mz[2];
    uint32_t newHeader;
    if (!image.read(0, mz, 2) || mz[0] != 'M' || mz[1] != 'Z' || !image.read32(0x3C, newHeader))
        return false;
    uint8_t signature[4];
    if (!image.read(newHeader, signature, 4))
        return false;
    if (signature[0] == 'N' && signature[1] == 'E')
        return findNeResource(image, newHeader, out);
    if (std::memcmp(signature, "PE\0\0", 4) == 0)
        return findPeResource(image, newHeader, out);
    return false;
}

// ---- The version tree -----------------------------------------------------------------

struct Node {
    std::string key;             // Windows-1252
    std::vector<uint8_t> value;  // as the 16-bit layout holds it
    std::vector<Node> children;
};

// Windows-1252 for the UTF-16 code units 0x80 to 0x9F's counterparts.
uint8_t toWindows1252(uint32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<uint8_t>(c);
    static const uint16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (high[i] != 0 && high[i] == c)
            return static_cast<uint8_t>(0x80 + i);
    return '?';
}

// UTF-16 code units from `p` up to a 0 unit or `end`, as Windows-1252 (a surrogate pair
// is one "?"). *terminated tells whether the 0 unit was met; *next points past it.
std::string narrow(const uint8_t *p, const uint8_t *end, bool *terminated, const uint8_t **next)
{
    std::string text;
    *terminated = false;
    while (end - p >= 2) {
        uint16_t c = get16(p);
        p += 2;
        if (c == 0) {
            *terminated = true;
            break;
        }
        if (c >= 0xDC00 && c <= 0xDFFF && !text.empty() && text.back() == '\x01')
            text.back() = '?';  // the second half of a pair
        else
            text.push_back(c >= 0xD800 && c <= 0xDBFF ? '\x01' : static_cast<char>(toWindows1252(c)));
    }
    for (char &ch : text)
        if (ch == '\x01')
            ch = '?';  // a lone first half
    *next = p;
    return text;
}

// Parses the node of `length` bytes at `node` (which the caller has checked to lie in
// the resource) and, within its depth, its children. False when the node is malformed.
bool parseNode(const uint8_t *base, size_t node, size_t length, bool wide, int depth, Node &out)
{
    const uint8_t *p = base + node;
    const uint8_t *end = p + length;
    size_t header = wide ? 6 : 4;
    if (length < header)
        return false;
    uint16_t valueLength = get16(p + 2);
    bool text = wide && get16(p + 4) == 1;

    const uint8_t *keyEnd;
    if (wide) {
        bool terminated;
        out.key = narrow(p + header, end, &terminated, &keyEnd);
        if (!terminated)
            return false;
    } else {
        const uint8_t *nul = static_cast<const uint8_t *>(std::memchr(p + header, 0, end - (p + header)));
        if (!nul)
            return false;
        out.key.assign(reinterpret_cast<const char *>(p + header), nul - (p + header));
        keyEnd = nul + 1;
    }

    size_t valueAt = std::min(align4(keyEnd - base), node + length);
    size_t room = node + length - valueAt;
    size_t valueBytes;
    if (text) {
        // A text's length counts characters; some tools count bytes instead, so the text
        // ends at its 0 character and never past the node.
        valueBytes = std::min<size_t>(size_t(valueLength) * 2, room);
        if (valueLength > 0) {
            bool terminated;
            const uint8_t *after;
            std::string value = narrow(base + valueAt, base + valueAt + valueBytes, &terminated, &after);
            out.value.assign(value.begin(), value.end());
            out.value.push_back(0);
        }
    } else {
        valueBytes = std::min<size_t>(valueLength, room);
        out.value.assign(base + valueAt, base + valueAt + valueBytes);
    }

    if (depth + 1 >= VERSION_MAX_DEPTH)
        return true;
    size_t pos = align4(valueAt + valueBytes);
    size_t stop = node + length;
    while (pos + header <= stop) {
        size_t childLength = get16(base + pos);
        if (childLength < header || childLength > stop - pos)
            break;  // a length of 0 or one past the parent ends the list
        Node child;
        if (!parseNode(base, pos, childLength, wide, depth + 1, child))
            break;
        out.children.push_back(std::move(child));
        pos = align4(pos + childLength);
    }
    return true;
}

bool parseResource(const RawResource &raw, Node &root)
{
    const std::vector<uint8_t> &b = raw.bytes;
    if (b.size() < 4)
        return false;
    size_t length = get16(b.data());
    if (length == 0 || length > b.size())
        return false;
    // The root's key fixes where its value lies in the 16-bit block: offset 20.
    return parseNode(b.data(), 0, length, raw.wide, 0, root) && root.key == "VS_VERSION_INFO";
}

// The 16-bit layout of a tree. Node lengths are 16-bit; a tree that needs more is
// refused (an empty result).
class Writer {
public:
    bool write(const Node &node)
    {
        size_t start = out_.size();
        out_.resize(start + 4);
        out_.insert(out_.end(), node.key.begin(), node.key.end());
        out_.push_back(0);
        pad();
        out_.insert(out_.end(), node.value.begin(), node.value.end());
        for (const Node &child : node.children) {
            pad();
            if (!write(child))
                return false;
        }
        size_t length = out_.size() - start;
        if (length > 0xFFFF || node.value.size() > 0xFFFF)
            return false;
        put16(&out_[start], static_cast<uint16_t>(length));
        put16(&out_[start + 2], static_cast<uint16_t>(node.value.size()));
        return true;
    }
    std::vector<uint8_t> &bytes() { return out_; }

private:
    void pad() { out_.resize(align4(out_.size())); }
    std::vector<uint8_t> out_;
};

// The 16-bit version block of an image; empty when it has none that can be read.
std::vector<uint8_t> versionBlock(const Image &image)
{
    RawResource raw;
    Node root;
    if (!findVersionResource(image, raw) || !parseResource(raw, root))
        return {};
    Writer w;
    if (!w.write(root))
        return {};
    return std::move(w.bytes());
}

// ---- Queries ------------------------------------------------------------------------

bool sameKey(const char *a, size_t n, const char *b, size_t m)
{
    if (n != m)
        return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x -= 32;
        if (y >= 'a' && y <= 'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

// The parts of a 16-bit node, within [node, stop); false when it does not fit.
struct NodeView {
    size_t length, valueAt, valueLength, childrenAt;
    const char *key;
    size_t keyLength;
};

bool viewNode(const uint8_t *base, size_t node, size_t stop, NodeView &v)
{
    if (stop < node || stop - node < 4)
        return false;
    v.length = get16(base + node);
    if (v.length < 4 || v.length > stop - node)
        return false;
    size_t end = node + v.length;
    const uint8_t *key = base + node + 4;
    const void *nul = std::memchr(key, 0, end - (node + 4));
    if (!nul)
        return false;
    v.key = reinterpret_cast<const char *>(key);
    v.keyLength = static_cast<const uint8_t *>(nul) - key;
    v.valueAt = std::min(align4(node + 4 + v.keyLength + 1), end);
    v.valueLength = std::min<size_t>(get16(base + node + 2), end - v.valueAt);
    v.childrenAt = align4(v.valueAt + v.valueLength);
    return true;
}

bool query(const uint8_t *base, const char *path, void **value, uint32_t *length)
{
    NodeView node;
    size_t at = 0;
    if (!viewNode(base, 0, get16(base), node))
        return false;
    const char *p = path;
    for (;;) {
        while (*p == '\\' || *p == '/')
            ++p;
        if (*p == 0)
            break;
        const char *name = p;
        while (*p && *p != '\\' && *p != '/')
            ++p;
        size_t nameLength = p - name;
        // Children of the current node.
        size_t stop = at + node.length;
        size_t pos = node.childrenAt;
        bool found = false;
        NodeView child;
        while (pos < stop && viewNode(base, pos, stop, child)) {
            if (sameKey(child.key, child.keyLength, name, nameLength)) {
                found = true;
                break;
            }
            pos = align4(pos + child.length);
        }
        if (!found)
            return false;
        at = pos;
        node = child;
    }
    if (at == 0 && node.valueLength == 0)
        return false;
    *value = const_cast<uint8_t *>(base + node.valueAt);
    *length = static_cast<uint32_t>(node.valueLength);
    return true;
}

// ---- Language names --------------------------------------------------------------------

struct Language {
    uint16_t id;
    const char *name;
};

// Primary languages (the low 10 bits of an identifier).
const Language kPrimary[] = {
    {0x00, "Language Neutral"}, {0x01, "Arabic"},     {0x02, "Bulgarian"},  {0x03, "Catalan"},
    {0x04, "Chinese"},          {0x05, "Czech"},      {0x06, "Danish"},     {0x07, "German"},
    {0x08, "Greek"},            {0x09, "English"},    {0x0A, "Spanish"},    {0x0B, "Finnish"},
    {0x0C, "French"},           {0x0D, "Hebrew"},     {0x0E, "Hungarian"},  {0x0F, "Icelandic"},
    {0x10, "Italian"},          {0x11, "Japanese"},   {0x12, "Korean"},     {0x13, "Dutch"},
    {0x14, "Norwegian"},        {0x15, "Polish"},     {0x16, "Portuguese"}, {0x17, "Romansh"},
    {0x18, "Romanian"},         {0x19, "Russian"},    {0x1A, "Croatian"},   {0x1B, "Slovak"},
    {0x1C, "Albanian"},         {0x1D, "Swedish"},    {0x1E, "Thai"},       {0x1F, "Turkish"},
    {0x20, "Urdu"},             {0x21, "Indonesian"}, {0x22, "Ukrainian"},  {0x23, "Belarusian"},
    {0x24, "Slovenian"},        {0x25, "Estonian"},   {0x26, "Latvian"},    {0x27, "Lithuanian"},
    {0x29, "Persian"},          {0x2A, "Vietnamese"}, {0x2D, "Basque"},     {0x36, "Afrikaans"},
    {0x38, "Faroese"},          {0x39, "Hindi"},      {0x3E, "Malay"},      {0x56, "Galician"},
};

// Whole identifiers, language and region.
const Language kFull[] = {
    {0x0401, "Arabic (Saudi Arabia)"},
    {0x0402, "Bulgarian (Bulgaria)"},
    {0x0403, "Catalan (Spain)"},
    {0x0404, "Chinese (Taiwan)"},
    {0x0405, "Czech (Czech Republic)"},
    {0x0406, "Danish (Denmark)"},
    {0x0407, "German (Germany)"},
    {0x0408, "Greek (Greece)"},
    {0x0409, "English (United States)"},
    {0x040A, "Spanish (Spain, Traditional Sort)"},
    {0x040B, "Finnish (Finland)"},
    {0x040C, "French (France)"},
    {0x040D, "Hebrew (Israel)"},
    {0x040E, "Hungarian (Hungary)"},
    {0x040F, "Icelandic (Iceland)"},
    {0x0410, "Italian (Italy)"},
    {0x0411, "Japanese (Japan)"},
    {0x0412, "Korean (Korea)"},
    {0x0413, "Dutch (Netherlands)"},
    {0x0414, "Norwegian, Bokm\xE5l (Norway)"},
    {0x0415, "Polish (Poland)"},
    {0x0416, "Portuguese (Brazil)"},
    {0x0417, "Romansh (Switzerland)"},
    {0x0418, "Romanian (Romania)"},
    {0x0419, "Russian (Russia)"},
    {0x041A, "Croatian (Croatia)"},
    {0x041B, "Slovak (Slovakia)"},
    {0x041C, "Albanian (Albania)"},
    {0x041D, "Swedish (Sweden)"},
    {0x041E, "Thai (Thailand)"},
    {0x041F, "Turkish (Turkey)"},
    {0x0420, "Urdu (Pakistan)"},
    {0x0421, "Indonesian (Indonesia)"},
    {0x0422, "Ukrainian (Ukraine)"},
    {0x0423, "Belarusian (Belarus)"},
    {0x0424, "Slovenian (Slovenia)"},
    {0x0425, "Estonian (Estonia)"},
    {0x0426, "Latvian (Latvia)"},
    {0x0427, "Lithuanian (Lithuania)"},
    {0x0429, "Persian (Iran)"},
    {0x042A, "Vietnamese (Vietnam)"},
    {0x042D, "Basque (Spain)"},
    {0x0436, "Afrikaans (South Africa)"},
    {0x0438, "Faroese (Faroe Islands)"},
    {0x0439, "Hindi (India)"},
    {0x043E, "Malay (Malaysia)"},
    {0x0456, "Galician (Spain)"},
    {0x0804, "Chinese (People's Republic of China)"},
    {0x0807, "German (Switzerland)"},
    {0x0809, "English (United Kingdom)"},
    {0x080A, "Spanish (Mexico)"},
    {0x080C, "French (Belgium)"},
    {0x0810, "Italian (Switzerland)"},
    {0x0813, "Dutch (Belgium)"},
    {0x0814, "Norwegian, Nynorsk (Norway)"},
    {0x0816, "Portuguese (Portugal)"},
    {0x081A, "Serbian (Latin)"},
    {0x0C04, "Chinese (Hong Kong)"},
    {0x0C07, "German (Austria)"},
    {0x0C09, "English (Australia)"},
    {0x0C0A, "Spanish (Spain, Modern Sort)"},
    {0x0C0C, "French (Canada)"},
    {0x1004, "Chinese (Singapore)"},
    {0x1007, "German (Luxembourg)"},
    {0x1009, "English (Canada)"},
    {0x100C, "French (Switzerland)"},
    {0x1409, "English (New Zealand)"},
    {0x140C, "French (Luxembourg)"},
    {0x1809, "English (Ireland)"},
    {0x1C09, "English (South Africa)"},
};

const char *languageName(uint32_t id)
{
    if (id > 0xFFFF)
        return "Unknown language";
    for (const Language &l : kFull)
        if (l.id == id)
            return l.name;
    for (const Language &l : kPrimary)
        if (l.id == (id & 0x3FF))
            return l.name;
    return "Unknown language";
}

// Copies a block into the caller's buffer of `size` bytes; a cut block's root length is
// cut with it.
uint32_t deliver(const std::vector<uint8_t> &block, void *out, uint32_t size)
{
    if (!out || size == 0)
        return static_cast<uint32_t>(block.size());
    size_t n = std::min<size_t>(block.size(), size);
    std::memcpy(out, block.data(), n);
    if (n >= 2 && n < block.size())
        put16(static_cast<uint8_t *>(out), static_cast<uint16_t>(std::min<size_t>(get16(block.data()), n)));
    return static_cast<uint32_t>(block.size());
}

}  // namespace

extern "C" {

uint32_t GetFileVersionInfoSize(const char *fileName, uint32_t *handle)
{
    if (handle)
        *handle = 0;
    FileImage image(fileName);
    return image.open() ? static_cast<uint32_t>(versionBlock(image).size()) : 0;
}

int GetFileVersionInfo(const char *fileName, uint32_t, uint32_t size, void *block)
{
    if (!block || size < 4)
        return 0;
    FileImage image(fileName);
    if (!image.open())
        return 0;
    std::vector<uint8_t> bytes = versionBlock(image);
    if (bytes.empty())
        return 0;
    deliver(bytes, block, size);
    return 1;
}

int VerQueryValue(const void *block, const char *subBlock, void **value, uint32_t *length)
{
    if (!block || !subBlock || !value || !length)
        return 0;
    return query(static_cast<const uint8_t *>(block), subBlock, value, length) ? 1 : 0;
}

uint32_t VerLanguageName(uint32_t language, char *name, uint32_t size)
{
    if (!name || size == 0)
        return 0;
    const char *text = languageName(language);
    size_t n = std::min<size_t>(std::strlen(text), size - 1);
    std::memcpy(name, text, n);
    name[n] = 0;
    return static_cast<uint32_t>(n);
}

uint32_t VersionInfoFromImage(const void *image, size_t imageSize, void *block, uint32_t blockSize)
{
    MemoryImage memory(image, imageSize);
    return deliver(versionBlock(memory), block, blockSize);
}

}  // extern "C"
