// EncryptHelper: the build's default pair, the scoped key slot that is cleared however an
// operation ends, the table-text header and CopyTo.
#include "services/crypto/EncryptHelper.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "services/config/BuildSettings.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Quillborne::Framework;

namespace {

// 16 characters, the length of an AES-128 key.
constexpr const char* kKey = "abcdefghij123456";
// 15 characters, one short of the 16-byte IV that CBC mode needs, so the vectors below also depend
// on how Encrypt fills a short IV.
constexpr const char* kIv = "abcdefghi123456";

// Copies the characters into a byte buffer of its own, so the result does not depend on the
// lifetime of the text.
Encrypt::Bytes BytesOf(std::string_view text) { return Encrypt::Bytes(text.begin(), text.end()); }

// Each test starts from a helper made from the build's own settings file.
class EncryptHelperTest : public ::testing::Test {
protected:
    // The settings are loaded before the reset because a fresh helper takes its default pair from
    // whatever settings are loaded at that time. If loading fails, the ASSERT keeps the test body
    // from running.
    void SetUp() override
    {
        ASSERT_TRUE(BuildSettings::Load(BuildSettings::DefaultPath()));
        EncryptHelper::ResetInstance();
    }
    // Puts back the settings and the helper for later tests, since a test may have emptied the
    // settings or left another pair, or none, in the shared helper.
    void TearDown() override
    {
        BuildSettings::Load(BuildSettings::DefaultPath());
        EncryptHelper::ResetInstance();
    }
    // Asks for the instance on each call and keeps no reference, so a test that resets the helper
    // halfway gets the new one.
    EncryptHelper& Helper() { return EncryptHelper::Instance(); }
};

}  // namespace

TEST_F(EncryptHelperTest, TheDefaultPairIsTheBuildsUntilACallerSetsOne)
{
    const BuildSettings& settings = BuildSettings::Instance();
    // Fixes the lengths in the settings file first, so the comparison below cannot pass with two
    // empty strings.
    ASSERT_EQ(settings.Get("EncryptDefaultKey").size(), 16u);
    ASSERT_EQ(settings.Get("EncryptDefaultIV").size(), 10u);
    EXPECT_TRUE(Helper().HasAesKey());
    // The expected value comes from the explicit-pair call with the same settings, so no
    // ciphertext for the build's pair has to be written here.
    EXPECT_EQ(Helper().AesStr("abc"),
              Encrypt::AesStr("abc", settings.Get("EncryptDefaultKey"), settings.Get("EncryptDefaultIV")));
}

TEST_F(EncryptHelperTest, ABuildWithoutADefaultPairStartsWithNone)
{
    // Emptying the settings is not enough: the helper made in SetUp already holds the default
    // pair, so it has to be reset afterwards.
    BuildSettings::SetForTesting({});
    EncryptHelper::ResetInstance();
    EXPECT_FALSE(Helper().HasAesKey());
    EXPECT_THROW(Helper().AesStr("abc"), std::invalid_argument);
}

TEST_F(EncryptHelperTest, TheHeldPairDrivesEveryAesOperation)
{
    // Replaces the default pair that SetUp left in the helper.
    Helper().SetAesKey(kKey, kIv);
    // The AES text rule vector of EncryptAesTest (openssl enc -aes-128-cbc).
    EXPECT_EQ(Helper().AesStr("abc"), "BI2Z1LziosBjcPN1VEwFhQ==");
    EXPECT_EQ(Helper().UnAesStr("BI2Z1LziosBjcPN1VEwFhQ=="), "abc");
    // The same text and pair as above give a different block here, because the byte operations use
    // AES-256 and the text operations AES-128. The result is optional, so it is checked before it
    // is read.
    const auto bytes = Helper().AesByte(BytesOf("abc"));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, Encrypt::Str2Bytes("1aaedae9f8d89ba4654428e3b37eb4e1"));  // openssl enc -aes-256-cbc
    EXPECT_EQ(Helper().UnAesByte(*bytes), BytesOf("abc"));
    // Setting a null pair empties the slot. It does not bring the build's default pair back, as
    // the next check shows.
    Helper().SetAesKey(nullptr, nullptr);
    EXPECT_FALSE(Helper().HasAesKey());
    try {
        Helper().AesStr("abc");
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "未将对象引用设置到对象的实例。");
    }
    // Three bytes are not a whole AES block either, yet the expected error is the one for the
    // missing pair.
    EXPECT_THROW(Helper().UnAesByte(BytesOf("abc")), std::invalid_argument);
}

TEST_F(EncryptHelperTest, ScopedKeySetsThePairAndClearsItWhenTheScopeEnds)
{
    {
        EncryptHelper::ScopedKey key(kKey, kIv);
        EXPECT_EQ(Helper().AesStr("abc"), "BI2Z1LziosBjcPN1VEwFhQ==");
    }
    // The end of the scope clears the slot and does not restore what was there before: the default
    // pair from SetUp is gone as well.
    EXPECT_FALSE(Helper().HasAesKey());
}

TEST_F(EncryptHelperTest, ScopedKeyClearsThePairEvenWhenTheOperationThrows)
{
    // The guard lives inside the lambda, so unwinding destroys it before EXPECT_THROW catches the
    // exception, and the checks that follow see the slot as the guard left it.
    auto decryptDamaged = [this] {
        EncryptHelper::ScopedKey key(kKey, kIv);
        return Helper().UnAesStr("a damaged save file");
    };
    EXPECT_THROW(decryptDamaged(), QuillborneFrameworkException);
    EXPECT_FALSE(Helper().HasAesKey());
    EXPECT_THROW(Helper().AesStr("abc"), std::invalid_argument) << "no stale pair may stay behind";

    // Leaves the scope through a different failure, a missing text, with a new guard that has
    // filled the slot again.
    auto encryptMissing = [this] {
        EncryptHelper::ScopedKey key(kKey, kIv);
        return Helper().AesStr(std::nullopt);
    };
    EXPECT_THROW(encryptMissing(), std::invalid_argument);
    EXPECT_FALSE(Helper().HasAesKey());
}

TEST(EncryptHelperThreads, ScopedKeysOnTwoThreadsNeverSeeEachOthersPair)
{
    EncryptHelper::Instance();
    // Computed with an explicit pair, so the expected texts do not depend on the helper's slot
    // that the threads are about to use.
    const std::string expectedA = Encrypt::AesStr("same text", "first key text", "first iv text");
    const std::string expectedB = Encrypt::AesStr("same text", "second key text", "second iv text");
    // Each pass holds its pair over an encryption and a decryption, so a pair slipping in from the
    // other thread would show in either result. Mismatches are counted and checked after the join;
    // an exception leaving this function would end the process through std::terminate.
    auto run = [](const char* key, const char* iv, const std::string& expected, int& wrong) {
        for (int i = 0; i < 200; ++i) {
            EncryptHelper::ScopedKey scoped(key, iv);
            if (EncryptHelper::Instance().AesStr("same text") != expected) ++wrong;
            if (EncryptHelper::Instance().UnAesStr(expected) != "same text") ++wrong;
        }
    };
    int wrongA = 0;
    int wrongB = 0;
    // std::thread copies its arguments, so the counter needs std::ref to reach the int& parameter.
    // Each thread has a counter of its own, read only after the joins.
    std::thread a(run, "first key text", "first iv text", std::cref(expectedA), std::ref(wrongA));
    std::thread b(run, "second key text", "second iv text", std::cref(expectedB), std::ref(wrongB));
    a.join();
    b.join();
    EXPECT_EQ(wrongA, 0);
    EXPECT_EQ(wrongB, 0);
    EXPECT_FALSE(EncryptHelper::Instance().HasAesKey());
}

TEST(EncryptThreads, DesFromManyThreadsAtOnceLoadsTheProvidersOnce)
{
    std::vector<std::thread> threads;
    // Sized before the threads start, with one element per thread, so the vector does not grow
    // while they write and no two threads share an element.
    std::vector<int> wrong(8, 0);
    // The lambda copies t because the loop goes on changing it while the threads run.
    for (std::size_t t = 0; t < wrong.size(); ++t)
        threads.emplace_back([&wrong, t] {
            // Each pass makes a DES round trip and checks a fixed vector. Because of the short
            // circuit, a pass adds at most one to the count, even if both would fail.
            for (int i = 0; i < 50; ++i)
                if (Encrypt::DESDeCode(Encrypt::DESEnCode("13800138000", "Qb7xK2pw"), "Qb7xK2pw") != "13800138000" ||
                    Encrypt::Des("abc", "12345678abc", "87654321") != "D0-57-74-B5-E0-26-AA-4B")
                    ++wrong[t];
        });
    for (auto& thread : threads) thread.join();
    for (int count : wrong) EXPECT_EQ(count, 0);
}

// ---- The table-text header ----

TEST_F(EncryptHelperTest, AShortSourceGetsTheNameThenZerosThenItself)
{
    // With offset 0 the header is 30 bytes: the 11-character name and 19 zeros. The three source
    // bytes after it make 33.
    const Encrypt::Bytes wrapped = Helper().OffsetByte(BytesOf("xyz"), 0);
    ASSERT_EQ(wrapped.size(), 33u);
    EXPECT_EQ(std::string(wrapped.begin(), wrapped.begin() + 11), "quillborne!");
    EXPECT_EQ(Encrypt::Bytes(wrapped.begin() + 11, wrapped.begin() + 30), Encrypt::Bytes(19, 0));
    EXPECT_EQ(std::string(wrapped.begin() + 30, wrapped.end()), "xyz");
}

TEST_F(EncryptHelperTest, ALongSourceRepeatsItsOwnBytesInTheHeader)
{
    // The values run from 100 to 139 without a repeat, so a byte copied from the wrong position is
    // noticed.
    Encrypt::Bytes source(40);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(100 + i);
    const Encrypt::Bytes wrapped = Helper().OffsetByte(source, 0);
    ASSERT_EQ(wrapped.size(), 70u);
    EXPECT_EQ(std::string(wrapped.begin(), wrapped.begin() + 11), "quillborne!");
    // A header byte takes the source byte at its own index. The first 11 are covered by the name,
    // but nothing is lost because the whole source follows the header.
    for (std::size_t i = 11; i < 30; ++i) EXPECT_EQ(wrapped[i], source[i]) << i;
    EXPECT_EQ(Encrypt::Bytes(wrapped.begin() + 30, wrapped.end()), source);

    // With an offset of 5 the header is 35 bytes: source bytes 11 to 34, and zeros past byte 39.
    const Encrypt::Bytes shifted = Helper().OffsetByte(Encrypt::Bytes(source.begin(), source.begin() + 20), 5);
    // 35 header bytes and 20 source bytes make 55. The source passed here ends at byte 19, so
    // header bytes 11 to 19 repeat it and 20 to 34 are zero.
    ASSERT_EQ(shifted.size(), 55u);
    for (std::size_t i = 11; i < 20; ++i) EXPECT_EQ(shifted[i], source[i]) << i;
    for (std::size_t i = 20; i < 35; ++i) EXPECT_EQ(shifted[i], 0) << i;
}

TEST_F(EncryptHelperTest, UnOffsetByteUndoesOffsetByteForEveryLengthAndOffset)
{
    // The lengths lie on both sides of the 30-byte header and include the 11 bytes of the name,
    // where the way the header is filled changes.
    for (std::size_t length : {0u, 1u, 11u, 29u, 30u, 31u, 100u})
        for (std::uint32_t offset : {0u, 1u, 17u, 64u}) {
            Encrypt::Bytes source(length);
            // Neighbouring bytes differ, and the cast wraps the value past 255: index 37 gives
            // 260, stored as 4.
            for (std::size_t i = 0; i < length; ++i) source[i] = static_cast<std::uint8_t>(i * 7 + 1);
            EXPECT_EQ(Helper().UnOffsetByte(Helper().OffsetByte(source, offset), offset), source) << length << "/" << offset;
        }
    // The text forms take the UTF-8 bytes; the header is dropped whatever it holds.
    const std::string text = "{\"Id\":1,\"Key\":\"存档\"}";
    // The offset is not read from the data, so both calls have to be given the same one.
    EXPECT_EQ(Helper().UnOffsetByte(Helper().OffsetByte(text, 8), 8), BytesOf(text));
    // 38 is 30 plus the offset of 8. The filler lacks the name and is still accepted, so the name
    // is no check of the format.
    EXPECT_EQ(Helper().UnOffsetByte(std::string(38, '#') + "body", 8), BytesOf("body"));
}

TEST_F(EncryptHelperTest, UnOffsetByteRefusesAnInputShorterThanItsHeader)
{
    EXPECT_THROW(Helper().UnOffsetByte(Encrypt::Bytes(29), 0), QuillborneFrameworkException);
    EXPECT_THROW(Helper().UnOffsetByte(Encrypt::Bytes(37), 8), QuillborneFrameworkException);
    // Exactly one header long is the shortest input accepted, and it gives an empty result.
    EXPECT_TRUE(Helper().UnOffsetByte(Encrypt::Bytes(38), 8).empty());
    // Offset and header may not wrap around to a small length.
    EXPECT_THROW(Helper().UnOffsetByte(Encrypt::Bytes(10), 0xFFFFFFF0u), QuillborneFrameworkException);
}

TEST_F(EncryptHelperTest, AHeaderThatWouldReachTwoGigabytesIsRefused)
{
    // The offset plus the 30 fixed bytes is 0x7FFFFFFF, and the one source byte brings the total
    // to 0x80000000, exactly two gigabytes.
    EXPECT_THROW(Helper().OffsetByte(Encrypt::Bytes(1), 0x7FFFFFE1u), std::out_of_range);
    // In 32-bit arithmetic this offset plus 30 would wrap to 29 and look harmless.
    EXPECT_THROW(Helper().OffsetByte(Encrypt::Bytes(1), 0xFFFFFFFFu), std::out_of_range);
}

TEST_F(EncryptHelperTest, CopyToLogsBothLengthsAtDebugLevelAndCopiesFromTheIndex)
{
    Quillborne::Testing::LogRecorder log;
    Encrypt::Bytes dest(6, 0);
    // Writes into the existing buffer without resizing it: bytes 2 to 4 change, while 0, 1 and 5
    // keep their zeros.
    EncryptHelper::CopyTo(BytesOf("abc"), dest, 2);
    EXPECT_EQ(dest, (Encrypt::Bytes{0, 0, 'a', 'b', 'c', 0}));
    EXPECT_EQ(log.Texts(Quillborne::Framework::LogLevel::Debug),
              (std::vector<std::string>{"dest length: 6", "source length: 3"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EncryptHelperTest, CopyToIntoATooShortDestinationThrowsAndLeavesItUntouched)
{
    Quillborne::Testing::LogRecorder log;
    Encrypt::Bytes dest(4, 9);
    EXPECT_THROW(EncryptHelper::CopyTo(BytesOf("abc"), dest, 2), std::out_of_range);
    // There is nothing to copy, but a start index past the end of the four bytes is refused all
    // the same.
    EXPECT_THROW(EncryptHelper::CopyTo(BytesOf(""), dest, 5), std::out_of_range);
    EXPECT_EQ(dest, Encrypt::Bytes(4, 9));
    // Two lines for each of the two failed calls, so the lengths are logged before the range check
    // throws.
    EXPECT_EQ(log.Texts(Quillborne::Framework::LogLevel::Debug).size(), 4u);
}
