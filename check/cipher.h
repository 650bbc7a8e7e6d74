// The three reversible keyed text ciphers: the base cipher, its 7-bit form and its
// base-32 form. They keep stored texts readable by the programs that wrote them; they
// obfuscate and are no protection for secrets.
//
// Base ciphertext of a text of n characters (n >= 1):
//   n data bytes      the text after the inner layer, masked, and escaped so that no data
//                     byte lies in 0x00..0x20 or 0x80..0xA0
//   ceil(n/6) flags   one byte per six data bytes, marking the escaped ones
//   check byte        XOR of the inner-layer bytes and of the key's characters, bit 6 set
//   length byte       (n + 32) mod 256, XORed with a shift taken from the check byte
// The 7-bit form moves bit 7 of each group of six bytes into a seventh byte; the
// base-32 form writes the bits five at a time as 0-9, A-N, R-Y.
//
// Error style: no errors. An empty text or a key of fewer than two characters
// encrypts to the empty text; an empty ciphertext decrypts to the empty text. A
// ciphertext that fails its checks (wrong key, altered or cut text) decrypts, after at
// least half a second of busy work, to a text of base-32 digits as long as the base
// ciphertext - never to an error and never to the plain text. The bytes of every
// result are computed without the far heap; only the finished result is a String, and
// when the heap refuses it (or it would be longer than String::kMaxLength) the result
// is the empty text. Decryption has waited its half second before that.
//
// The fixed values of the format (the four constants below and the two failure-path
// keys) are described in docs/ciphers.md; changing the constants makes every stored
// ciphertext unreadable.
#ifndef KOLTRA_CHECK_CIPHER_H
#define KOLTRA_CHECK_CIPHER_H

#include <cstdint>
#include <string>
#include <string_view>

#include "host/string.h"

namespace koltra {

String encryptBase(std::string_view text, std::string_view key);
String decryptBase(std::string_view ciphertext, std::string_view key);
// Every byte of the result is below 0x80.
String encrypt7(std::string_view text, std::string_view key);
String decrypt7(std::string_view ciphertext, std::string_view key);
// Refuses (empty result) a text whose base ciphertext reaches 4096 bytes, the most its
// 16-bit output length could count; that is a text of more than 3508 characters.
String encryptZ(std::string_view text, std::string_view key);
// Characters outside the alphabet are not rejected; they make the check fail.
String decryptZ(std::string_view ciphertext, std::string_view key);
// The keyed XOR layer under the base cipher; it is its own inverse. Empty for an
// empty text or a key of fewer than two characters.
String cipherInnerLayer(std::string_view text, std::string_view key);

// ---- Implementation details follow: byte-level pieces shared by the three forms ----

namespace cipher {

// Fixed values of the stored format.
inline constexpr uint8_t kSumFallback = 0x5C;  // key-schedule A when the key sum is 0
inline constexpr uint8_t kXorFallback = 0xA3;  // key-schedule B when the key XOR is 0
inline constexpr uint8_t kFlagMask = 0x5A;     // bit 6 set, bit 7 clear: flags in 0x40..0x7F
inline constexpr uint8_t kEscapeMask = 0x4D;   // bit 6 set, bit 7 clear
// A length byte that would be 0 is written as itself XOR this, because a ciphertext
// comes back as NUL-terminated text.
inline constexpr uint8_t kZeroSubstitute = 0x40;
// The largest base ciphertext the base-32 form encodes.
inline constexpr int kMaxBase32Input = 4095;

// The two keys of the failure path (at least two characters each).
struct FailureKeys {
    std::string scramble;  // re-encrypts the ciphertext until the deadline
    std::string finish;    // encrypts the last round into base-32 digits
};
// Built-in values, or the environment variables KOLTRA_CIPHER_FAILURE_KEY1 and
// KOLTRA_CIPHER_FAILURE_KEY2 where they hold two or more characters.
FailureKeys readFailureKeys();
// The keys read once when the library was loaded.
const FailureKeys &failureKeys();

// The base cipher on bytes. `out` is replaced; the text's length must fit in 16 bits
// for the key schedule to use it as the original did (only the low 16 bits count).
void encryptBaseBytes(std::string_view text, std::string_view key, std::string &out);
// Decryption on bytes, failing through failureText with `failureMilliseconds`.
std::string decryptBaseBytes(std::string_view ciphertext, std::string_view key,
                             uint32_t failureMilliseconds = 500);
// The failure path for a ciphertext: busy re-encryption for `milliseconds` on the
// platform's tick count, then base-32 digits, as many as the ciphertext has bytes (at
// most String::kMaxLength). Every round runs whatever the ciphertext's length, and none
// uses the far heap, so nothing can end the wait early.
std::string failureText(std::string_view ciphertext, const FailureKeys &keys, uint32_t milliseconds);

// Base-32 digits of the bits of `bytes`, least significant bit first; no length limit.
std::string toBase32(std::string_view bytes);
// The inverse, with the digit mapping's 8-bit arithmetic and no validation; the final
// incomplete byte is dropped.
std::string fromBase32(std::string_view digits);

}  // namespace cipher
}  // namespace koltra

#endif
