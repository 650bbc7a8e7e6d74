// The version library's parser over any file image. Beyond surviving, checks what must
// hold whatever the input:
//  - a block, when there is one, starts with its own size as the root length and the
//    key "VS_VERSION_INFO";
//  - every value a query gives lies inside the block, also for a block cut to any
//    shorter buffer (the root then claims no more than the buffer);
//  - filling twice gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/version_info.h"

namespace {

const char *const kPaths[] = {
    "\\",
    "\\VarFileInfo\\Translation",
    "\\StringFileInfo\\040904E4\\CompanyName",
    "\\StringFileInfo\\040904E4\\FileVersion",
    "\\StringFileInfo\\040904E4\\SpecialBuild",
    "\\StringFileInfo",
    "\\StringFileInfo\\040904E4",
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Queries a block held in a buffer of exactly `size` bytes.
void queryAll(const std::vector<uint8_t> &block)
{
    for (const char *path : kPaths) {
        void *value = nullptr;
        uint32_t length = 0;
        if (!VerQueryValue(block.data(), path, &value, &length))
            continue;
        const auto *p = static_cast<const uint8_t *>(value);
        check(p >= block.data() && p + length <= block.data() + block.size());
        // Read every byte, so the sanitizers see any that is not the block's.
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < length; ++i)
            sum = sum + p[i];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint32_t full = VersionInfoFromImage(data, size, nullptr, 0);
    if (full == 0)
        return 0;
    check(full >= 20 && full <= 0xFFFF);
    std::vector<uint8_t> block(full);
    check(VersionInfoFromImage(data, size, block.data(), full) == full);
    check((block[0] | block[1] << 8) == static_cast<int>(full));
    check(std::memcmp(&block[4], "VS_VERSION_INFO", 16) == 0);
    std::vector<uint8_t> again(full);
    VersionInfoFromImage(data, size, again.data(), full);
    check(again == block);
    queryAll(block);

    // Cut buffers: a few sizes spread over the block.
    for (uint32_t cut : {4u, 20u, full / 3, full / 2, full - 1}) {
        if (cut < 4 || cut >= full)
            continue;
        std::vector<uint8_t> part(cut);
        VersionInfoFromImage(data, size, part.data(), cut);
        check(static_cast<uint32_t>(part[0] | part[1] << 8) <= cut);
        queryAll(part);
    }
    return 0;
}
