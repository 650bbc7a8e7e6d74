// Helpers shared by the cipher tests: random texts as arguments arrive, and the base-32
// alphabet of ENCRYPTZ.
#ifndef KOLTRA_TESTS_CHECK_CIPHER_FIXTURE_H
#define KOLTRA_TESTS_CHECK_CIPHER_FIXTURE_H

#include <random>
#include <string>
#include <string_view>

namespace cipher_fixture {

// Texts and keys as arguments arrive: NUL-terminated, so without a 0 byte.
inline std::string randomText(std::mt19937 &rng, size_t n)
{
    std::uniform_int_distribution<int> byte(1, 255);
    std::string s(n, ' ');
    for (char &c : s)
        c = static_cast<char>(byte(rng));
    return s;
}

inline bool isBase32(std::string_view s)
{
    return s.find_first_not_of("0123456789ABCDEFGHIJKLMNRSTUVWXY") == std::string_view::npos;
}

}  // namespace cipher_fixture

#endif
