// Exports of the three cipher pairs.
#include "check/cipher.h"
#include "host/frame.h"
#include "koltra.h"

using namespace koltra;

namespace {

using Operation = String (*)(std::string_view, std::string_view);

// The arguments are read in place: nothing is allocated before decryption has judged
// the ciphertext, so a refusal cannot cut the failure path's wait short.
HostString run(Operation operation, const char *text, const char *key)
{
    return frame::withTexts({text, key},
                            [&] { return frame::newHostString(operation(frame::textArg(text), frame::textArg(key))); });
}

}  // namespace

extern "C" {

HostString ENCRYPT(const char *text, const char *key) { return run(encryptBase, text, key); }
HostString DECRYPT(const char *ciphertext, const char *key) { return run(decryptBase, ciphertext, key); }
HostString ENCRYPT7(const char *text, const char *key) { return run(encrypt7, text, key); }
HostString DECRYPT7(const char *ciphertext, const char *key) { return run(decrypt7, ciphertext, key); }
HostString ENCRYPTZ(const char *text, const char *key) { return run(encryptZ, text, key); }
HostString DECRYPTZ(const char *ciphertext, const char *key) { return run(decryptZ, ciphertext, key); }

}  // extern "C"
