// The cipher exports: round trips of NUL-terminated texts through all three pairs at
// the lengths where the length byte wraps, the failure path as a caller meets it, and
// bad arguments.
#include <gtest/gtest.h>

#include "cipher_fixture.h"

#include <chrono>
#include <random>
#include <string>

#include "koltra.h"
#include "platform/platform.h"
#include "support/host.h"

using testing_support::lastError;
using testing_support::take;

using cipher_fixture::isBase32;
using cipher_fixture::randomText;

namespace {

class CipherExports : public ::testing::Test {
protected:
    void SetUp() override { lastError(); }
    void TearDown() override
    {
        EXPECT_EQ(lastError(), 0);  // the ciphers raise nothing
        EXPECT_EQ(HostStringsAlive(), 0);
    }
};

TEST_F(CipherExports, RoundTripsAcrossTheLengthByteWrap)
{
    std::mt19937 rng(42);
    for (size_t n : {1, 2, 6, 7, 96, 100, 223, 224, 225, 255, 256, 1000, 3508}) {
        for (int k = 0; k < 48; ++k) {
            SCOPED_TRACE(testing::Message() << "length " << n << " key " << k);
            std::string text = randomText(rng, n), key = randomText(rng, 2 + k % 10);
            std::string base = take(ENCRYPT(text.c_str(), key.c_str()));
            std::string seven = take(ENCRYPT7(text.c_str(), key.c_str()));
            std::string z = take(ENCRYPTZ(text.c_str(), key.c_str()));
            // What a program gets back it can pass in again as a NUL-terminated text.
            ASSERT_EQ(base.find('\0'), std::string::npos);
            ASSERT_EQ(seven.find('\0'), std::string::npos);
            ASSERT_EQ(take(DECRYPT(base.c_str(), key.c_str())), text);
            ASSERT_EQ(take(DECRYPT7(seven.c_str(), key.c_str())), text);
            ASSERT_EQ(take(DECRYPTZ(z.c_str(), key.c_str())), text);
        }
    }
}

TEST_F(CipherExports, LongestBase32TextAndBeyond)
{
    std::mt19937 rng(9);
    std::string text = randomText(rng, 3508);
    std::string z = take(ENCRYPTZ(text.c_str(), "key"));
    EXPECT_EQ(z.size(), (8u * 4095 + 4) / 5);  // a base ciphertext of 4095 bytes
    EXPECT_EQ(take(DECRYPTZ(z.c_str(), "key")), text);
    text += 'x';
    EXPECT_EQ(take(ENCRYPTZ(text.c_str(), "key")), "");
    EXPECT_EQ(take(DECRYPT(take(ENCRYPT(text.c_str(), "key")).c_str(), "key")), text);
}

TEST_F(CipherExports, WrongKeysTakeTheFailurePath)
{
    const std::string plain = "Kundennummer 10473";
    const std::string base = take(ENCRYPT(plain.c_str(), "richtig"));
    const std::string seven = take(ENCRYPT7(plain.c_str(), "richtig"));
    const std::string z = take(ENCRYPTZ(plain.c_str(), "richtig"));
    struct Case {
        const char *name;
        HostString (*decrypt)(const char *, const char *);
        std::string ciphertext;
        size_t baseLength;
    } cases[] = {
        {"DECRYPT", DECRYPT, base, base.size()},
        {"DECRYPT7", DECRYPT7, seven, base.size()},
        {"DECRYPTZ", DECRYPTZ, z, z.size() * 5 / 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto start = std::chrono::steady_clock::now();
        std::string result = take(c.decrypt(c.ciphertext.c_str(), "falsch"));  // another XOR
        auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_NE(result, plain);
        EXPECT_EQ(result.size(), c.baseLength);
        EXPECT_TRUE(isBase32(result));
        // A designed cost: at least half a second, by the millisecond tick count.
        EXPECT_GE(elapsed, std::chrono::milliseconds(490));
    }
}

// A tick count that moves on 10 ms at every reading and remembers the span read.
uint32_t ticks = 0, firstTick = 0;
bool ticked = false;
uint32_t nextTick()
{
    ticks += 10;
    if (!ticked)
        firstTick = ticks;
    ticked = true;
    return ticks;
}

TEST_F(CipherExports, TheFailurePathWaitsWhateverTheLengthAndWhicheverAllocationIsRefused)
{
    std::mt19937 rng(5);
    // 28 084 characters make the longest base ciphertext, 32 767 bytes.
    const std::string longest = take(ENCRYPT(randomText(rng, 28084).c_str(), "key"));
    ASSERT_EQ(longest.size(), 32767u);
    const std::string shortOne = take(ENCRYPT("Kundennummer 10473", "key"));
    PlatformSetTickSource(nextTick);
    for (const std::string *ciphertext : {&shortOne, &longest}) {
        for (int32_t refused = 0; refused <= 8; ++refused) {
            SCOPED_TRACE(testing::Message() << ciphertext->size() << " bytes, allocation " << refused << " refused");
            ticked = false;
            FarFailAllocation(refused);
            const std::string result = take(DECRYPT(ciphertext->c_str(), "wrong"));
            FarFailAllocation(0);
            EXPECT_TRUE(ticked);
            EXPECT_GE(ticks - firstTick, 500u);
            // The digits, or nothing when their own buffer was refused.
            EXPECT_TRUE(result.empty() || (result.size() == ciphertext->size() && isBase32(result)));
        }
    }
    PlatformSetTickSource(nullptr);
}

TEST_F(CipherExports, EmptyAndNullArguments)
{
    EXPECT_EQ(take(ENCRYPT(nullptr, "key")), "");
    EXPECT_EQ(take(ENCRYPT("text", nullptr)), "");
    EXPECT_EQ(take(ENCRYPT7("text", "k")), "");
    EXPECT_EQ(take(ENCRYPTZ("", "key")), "");
    EXPECT_EQ(take(DECRYPT(nullptr, "key")), "");
    EXPECT_EQ(take(DECRYPT7("", "key")), "");
    EXPECT_EQ(take(DECRYPT7("Q", "key")), "");
    EXPECT_EQ(take(DECRYPTZ(nullptr, nullptr)), "");
}

}  // namespace
