// The failure path of decryption: what a ciphertext that fails its checks turns into.
// It costs at least half a second of busy re-encryption, which makes guessing keys slow,
// and yields as many base-32 digits as the ciphertext has bytes, not an error.
#include <algorithm>

#include "check/cipher.h"
#include "platform/platform.h"

namespace koltra::cipher {

std::string failureText(std::string_view ciphertext, const FailureKeys &keys, uint32_t milliseconds)
{
    const size_t n = std::min<size_t>(ciphertext.size(), String::kMaxLength);
    std::string w(ciphertext.substr(0, n)), next;
    // Elapsed time in unsigned arithmetic, so that the tick count wrapping around
    // during the wait cannot cut it short.
    const uint32_t start = GetTickCount();
    std::string piece;
    while (GetTickCount() - start < milliseconds) {
        // The n characters from the second on, padded with spaces. A round is longer
        // than n, so only its first n + 1 bytes matter, whatever n is.
        piece.assign(w, std::min<size_t>(1, w.size()), n);
        piece.resize(n, ' ');
        encryptBaseBytes(piece, keys.scramble, next);
        w.swap(next);
    }
    encryptBaseBytes(w, keys.finish, next);
    std::string digits = toBase32(next);
    if (digits.size() < n)  // keys shorter than two characters encrypt to nothing
        digits.insert(0, n - digits.size(), '0');
    return digits.substr(digits.size() - n);
}

}  // namespace koltra::cipher
