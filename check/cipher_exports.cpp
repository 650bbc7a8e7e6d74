// Exports of the three cipher pairs.
#include "check/cipher.h"
#include "host/frame.h"
#include "koltra.h"

using namespace koltra;

namespace {

using Operation = String (*)(const String &, const String &);

HostString run(Operation operation, const char *text, const char *key)
{
    return frame::guarded([&] { return frame::text(operation(String::fromText(text), String::fromText(key))); });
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
