// DECRYPT, DECRYPT7 and DECRYPTZ (the first input byte picks the pair) over any
// ciphertext and key, and the round trip: the pair's encryption of a text, decrypted
// with the same key, gives the text back whenever the text can be encrypted (not empty,
// a key of two characters or more, for the base-32 pair at most 3508 characters).
//
// A ciphertext that fails its checks costs half a second of re-encryption by the tick
// count. Here the tick count is a counter that moves 100 ms a call, so the failure path
// still runs a few rounds of its loop but takes no wall-clock time.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "koltra.h"
#include "platform/platform.h"

namespace {

struct Pair {
    HostString (*encrypt)(const char *, const char *);
    HostString (*decrypt)(const char *, const char *);
    size_t longestText;
};

const Pair kPairs[] = {{ENCRYPT, DECRYPT, 32767}, {ENCRYPT7, DECRYPT7, 32767}, {ENCRYPTZ, DECRYPTZ, 3508}};

uint32_t fastTicks()
{
    static uint32_t now = 0;
    return now += 100;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PlatformSetTickSource(fastTicks);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const Pair &pair = kPairs[in.byte() % 3];
    const std::string key = in.text();
    const std::string text = in.text();

    // The text read as a ciphertext: the checks and the failure path.
    fuzz::take(pair.decrypt(text.c_str(), key.c_str()));

    const std::string ciphertext = fuzz::take(pair.encrypt(text.c_str(), key.c_str()));
    if (!text.empty() && key.size() >= 2 && text.size() <= pair.longestText) {
        const std::string back = fuzz::take(pair.decrypt(ciphertext.c_str(), key.c_str()));
        fuzz::expectEqual("decrypted text", text, back);
    }
    HostTakeError();
    return 0;
}
