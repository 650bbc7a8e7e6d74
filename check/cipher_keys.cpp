// The two keys of the decryption failure path: built in, or taken from the environment
// when the library is loaded (see docs/ciphers.md).
#include <cstdlib>
#include <cstring>

#include "check/cipher.h"

namespace koltra::cipher {

namespace {

constexpr const char *kScrambleVariable = "KOLTRA_CIPHER_FAILURE_KEY1";
constexpr const char *kFinishVariable = "KOLTRA_CIPHER_FAILURE_KEY2";
constexpr const char *kBuiltInScramble = "Wq7#Lm2!Xv";
constexpr const char *kBuiltInFinish = "d9Rk$T4pZe";

// A key shorter than two characters would make the failure path encrypt to nothing.
std::string keyFrom(const char *variable, const char *builtIn)
{
    const char *value = std::getenv(variable);
    return value && std::strlen(value) >= 2 ? value : builtIn;
}

// Read once, when the library is loaded.
const FailureKeys loadedKeys = readFailureKeys();

}  // namespace

FailureKeys readFailureKeys()
{
    return FailureKeys{keyFrom(kScrambleVariable, kBuiltInScramble), keyFrom(kFinishVariable, kBuiltInFinish)};
}

const FailureKeys &failureKeys() { return loadedKeys; }

}  // namespace koltra::cipher
