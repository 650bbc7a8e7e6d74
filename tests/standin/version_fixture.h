// Executables with a version resource, built byte by byte: a version tree written in
// the 16-bit and the 32-bit layout, and minimal NE and PE files that carry it. Each
// file builder also tells where its interesting fields lie, so that tests can damage
// them.
#ifndef KOLTRA_TESTS_STANDIN_VERSION_FIXTURE_H
#define KOLTRA_TESTS_STANDIN_VERSION_FIXTURE_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace version_fixture {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes &b, size_t at, uint32_t v)
{
    if (b.size() < at + 2)
        b.resize(at + 2);
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(Bytes &b, size_t at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
inline uint16_t get16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t get32(const uint8_t *p) { return get16(p) | static_cast<uint32_t>(get16(p + 2)) << 16; }
inline void pad4(Bytes &b) { b.resize((b.size() + 3) & ~size_t(3)); }

// A node of a version tree. Keys and texts are UTF-16 code units; in the 16-bit layout
// each unit is written as one byte.
struct Node {
    std::u16string key;
    bool text = false;
    std::u16string textValue;  // a text node's value, without its 0
    Bytes value;               // a binary node's value
    std::vector<Node> children;
    // The value length a 32-bit text node states: characters with the 0 (-1), or bytes.
    int statedTextLength = -1;
};

inline Node binary(std::u16string key, Bytes value, std::vector<Node> children = {})
{
    Node n;
    n.key = std::move(key);
    n.value = std::move(value);
    n.children = std::move(children);
    return n;
}
inline Node text(std::u16string key, std::u16string value)
{
    Node n;
    n.key = std::move(key);
    n.text = true;
    n.textValue = std::move(value);
    return n;
}

struct Fixed {
    uint32_t fileMS = 0x0003000A, fileLS = 0x00000067;  // 3.10.0.103
    uint32_t productMS = 0x00040001, productLS = 0x00020003;
    uint32_t flags = 0x0000000A, os = 0x00000001, type = 3, subtype = 4;
};

inline Bytes fixedInfo(const Fixed &f)
{
    Bytes b;
    const uint32_t words[13] = {0xFEEF04BD, 0x00010000, f.fileMS, f.fileLS, f.productMS, f.productLS, 0x3F,
                                f.flags,    f.os,       f.type,   f.subtype, 0,        0};
    for (int i = 0; i < 13; ++i)
        put32(b, b.size(), words[i]);
    return b;
}

// The usual tree: fixed information, the US English / Windows-1252 string block with the
// given strings, and one translation.
inline Node standardTree(const Fixed &f, std::vector<std::pair<std::u16string, std::u16string>> strings,
                         uint32_t translation = 0x04E40409)
{
    std::vector<Node> texts;
    for (auto &s : strings)
        texts.push_back(text(s.first, s.second));
    Bytes tr;
    put32(tr, 0, translation);
    return binary(u"VS_VERSION_INFO", fixedInfo(f),
                  {binary(u"StringFileInfo", {}, {binary(u"040904E4", {}, std::move(texts))}),
                   binary(u"VarFileInfo", {}, {binary(u"Translation", tr)})});
}

// The 16-bit layout: lengths without the padding after the last byte.
inline void write16(Bytes &b, const Node &n)
{
    size_t start = b.size();
    b.resize(start + 4);
    for (char16_t c : n.key)
        b.push_back(static_cast<uint8_t>(c));
    b.push_back(0);
    pad4(b);
    size_t valueLength = 0;
    if (n.text) {
        for (char16_t c : n.textValue)
            b.push_back(static_cast<uint8_t>(c));
        b.push_back(0);
        valueLength = n.textValue.size() + 1;
    } else {
        b.insert(b.end(), n.value.begin(), n.value.end());
        valueLength = n.value.size();
    }
    for (const Node &c : n.children) {
        pad4(b);
        write16(b, c);
    }
    put16(b, start, static_cast<uint32_t>(b.size() - start));
    put16(b, start + 2, static_cast<uint32_t>(valueLength));
}
inline Bytes block16(const Node &n)
{
    Bytes b;
    write16(b, n);
    return b;
}

// The 32-bit layout: a type word, UTF-16 keys and texts.
inline void write32(Bytes &b, const Node &n)
{
    size_t start = b.size();
    b.resize(start + 6);
    for (char16_t c : n.key)
        put16(b, b.size(), c);
    put16(b, b.size(), 0);
    pad4(b);
    size_t valueLength = 0;
    if (n.text) {
        for (char16_t c : n.textValue)
            put16(b, b.size(), c);
        put16(b, b.size(), 0);
        valueLength = n.statedTextLength >= 0 ? size_t(n.statedTextLength) : n.textValue.size() + 1;
    } else {
        b.insert(b.end(), n.value.begin(), n.value.end());
        valueLength = n.value.size();
    }
    for (const Node &c : n.children) {
        pad4(b);
        write32(b, c);
    }
    put16(b, start, static_cast<uint32_t>(b.size() - start));
    put16(b, start + 2, static_cast<uint32_t>(valueLength));
    put16(b, start + 4, n.text ? 1 : 0);
}
inline Bytes block32(const Node &n)
{
    Bytes b;
    write32(b, n);
    return b;
}

struct File {
    Bytes bytes;
    size_t newHeader = 0;     // where the NE or PE header starts
    size_t resourceData = 0;  // where the version resource's bytes start
    // NE: the resource table and the version entry's offset word.
    size_t neTable = 0, neVersionEntry = 0;
    // PE: the optional header, its count of data directories and the directories, the
    // section header, the resource section's start in the file, and the three directory
    // entries (type, name, language) and the data entry.
    size_t peOptional = 0, peDirectoryCount = 0, peDirectories = 0;
    size_t peSection = 0, peResources = 0, peTypeEntry = 0, peNameEntry = 0, peLanguageEntry = 0, peDataEntry = 0;
};

inline void dosHeader(Bytes &b, uint32_t newHeader)
{
    b.assign(64, 0);
    b[0] = 'M';
    b[1] = 'Z';
    put16(b, 0x18, 0x40);
    put32(b, 0x3C, newHeader);
}

// An NE file whose resource table holds an icon type first, then the version type.
inline File neFile(const Bytes &resource, unsigned shift = 4)
{
    File f;
    f.newHeader = 0x40;
    dosHeader(f.bytes, 0x40);
    f.bytes.resize(0x80, 0);
    f.bytes[0x40] = 'N';
    f.bytes[0x41] = 'E';
    f.neTable = 0x80;
    const size_t unit = size_t(1) << shift;
    // Table: shift, icon type with one entry, version type with one entry, 0.
    Bytes t;
    put16(t, 0, shift);
    put16(t, 2, 0x8003);
    put16(t, 4, 1);
    size_t icon = 10;
    put16(t, icon, 0);  // an empty icon, offset 0
    put16(t, icon + 2, 0);
    put16(t, icon + 6, 0x8001);
    put16(t, 22, 0x8010);
    put16(t, 24, 1);
    size_t version = 30;
    size_t dataAt = (0x80 + 64 + unit - 1) / unit * unit;  // after the table, aligned
    put16(t, version, static_cast<uint32_t>(dataAt / unit));
    put16(t, version + 2, static_cast<uint32_t>((resource.size() + unit - 1) / unit));
    put16(t, version + 4, 0x30);
    put16(t, version + 6, 0x8001);
    put16(t, 42, 0);  // end of types
    t.resize(44);
    f.neVersionEntry = f.neTable + version;
    put16(f.bytes, 0x40 + 0x24, 0x40);                               // resource table
    put16(f.bytes, 0x40 + 0x26, static_cast<uint32_t>(0x40 + t.size()));  // resident names
    f.bytes.insert(f.bytes.end(), t.begin(), t.end());
    f.bytes.push_back(0);  // an empty resident-name table
    f.bytes.resize(dataAt, 0);
    f.resourceData = dataAt;
    f.bytes.insert(f.bytes.end(), resource.begin(), resource.end());
    f.bytes.resize(dataAt + (resource.size() + unit - 1) / unit * unit, 0);
    return f;
}

// A PE32 or PE32+ file with one section, .rsrc, holding the resource tree
// version / id 1 / language 0x0409 and the resource. `moreSections` empty sections
// (no raw data) come before .rsrc in the section table, and `moreTypes` resource
// types (id 3, leading nowhere) before the version type, as a hostile file would have
// them: at most 65535 sections in all, and 131070 types (half named, half by id).
inline File peFile(const Bytes &resource, bool wide64, uint32_t moreSections = 0, uint32_t moreTypes = 0)
{
    File f;
    f.newHeader = 0x40;
    dosHeader(f.bytes, 0x40);
    Bytes &b = f.bytes;
    b.resize(0x40, 0);
    b.insert(b.end(), {'P', 'E', 0, 0});
    const size_t coff = 0x44;
    const uint32_t optionalSize = wide64 ? 240 : 224;
    put16(b, coff, wide64 ? 0x8664 : 0x14C);
    put16(b, coff + 2, 1 + moreSections);
    put16(b, coff + 16, optionalSize);
    put16(b, coff + 18, 0x2102);
    const size_t optional = coff + 20;
    b.resize(optional + optionalSize, 0);
    put16(b, optional, wide64 ? 0x20B : 0x10B);
    const size_t directories = optional + (wide64 ? 112 : 96);
    put32(b, optional + (wide64 ? 108 : 92), 16);
    f.peOptional = optional;
    f.peDirectoryCount = optional + (wide64 ? 108 : 92);
    f.peDirectories = directories;
    const uint32_t rva = 0x1000;
    const size_t sectionTableEnd = optional + optionalSize + 40 * (size_t(moreSections) + 1);
    const uint32_t raw = static_cast<uint32_t>(std::max<size_t>(0x400, (sectionTableEnd + 0x1FF) & ~size_t(0x1FF)));
    for (uint32_t i = 0; i < moreSections; ++i)
        put32(b, optional + optionalSize + 40 * size_t(i) + 12, 0x100000 + 0x1000 * i);  // address, no raw data
    f.peSection = optional + optionalSize + 40 * size_t(moreSections);
    b.resize(f.peSection + 40, 0);
    std::copy_n(".rsrc", 5, b.begin() + f.peSection);

    // The resource section: three directories (the first with every type), a data
    // entry, data.
    Bytes r;
    const uint32_t types = moreTypes + 1;
    const uint32_t named = types / 2, ids = types - named;
    const uint32_t name = 16 + 8 * types, language = name + 0x18, data = language + 0x18;
    put16(r, 12, named);
    put16(r, 14, ids);
    for (uint32_t i = 0; i < moreTypes; ++i) {
        put32(r, 16 + 8 * size_t(i), 3);
        put32(r, 20 + 8 * size_t(i), 0x80000000u | name);
    }
    put32(r, 16 + 8 * size_t(moreTypes), 16);
    put32(r, 20 + 8 * size_t(moreTypes), 0x80000000u | name);
    put16(r, name + 14, 1);
    put32(r, name + 16, 1);
    put32(r, name + 20, 0x80000000u | language);
    put16(r, language + 14, 1);
    put32(r, language + 16, 0x0409);
    put32(r, language + 20, data);
    put32(r, data, rva + data + 0x10);
    put32(r, data + 4, static_cast<uint32_t>(resource.size()));
    put32(r, data + 8, 1252);
    r.resize(data + 0x10, 0);
    r.insert(r.end(), resource.begin(), resource.end());
    pad4(r);
    f.peResources = raw;
    f.peTypeEntry = raw + 16 + 8 * size_t(moreTypes);
    f.peNameEntry = raw + name + 16;
    f.peLanguageEntry = raw + language + 16;
    f.peDataEntry = raw + data;
    f.resourceData = raw + data + 0x10;

    put32(b, directories + 16, rva);
    put32(b, directories + 20, static_cast<uint32_t>(r.size()));
    put32(b, f.peSection + 8, static_cast<uint32_t>(r.size()));
    put32(b, f.peSection + 12, rva);
    put32(b, f.peSection + 16, static_cast<uint32_t>(r.size()));
    put32(b, f.peSection + 20, raw);
    b.resize(raw, 0);
    b.insert(b.end(), r.begin(), r.end());
    return f;
}

}  // namespace version_fixture

#endif
