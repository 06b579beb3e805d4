/*
 * Checks the AES-CBC helpers against bad input, against each other and against the openssl
 * command. An enciphered block is the 16-byte IV followed by the padded cipher text, so
 * deciphering needs only the block and the key. Failure is reported as a null byte array, which is
 * distinct from an empty but valid result.
 */
#include "DataAES.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// A fixed IV makes the output repeatable, so it can be compared byte for byte.
const QByteArray kIv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

// Steps of 7 from 0x20 reach 0xF9 at byte 31, so no byte repeats even in the longest key used.
QByteArray keyOf(int size)
{
    QByteArray key;
    for (int i = 0; i < size; ++i)
        key += char(0x20 + i * 7);
    return key;
}

TEST(AES, BlocksThatCannotDecipherGiveNull)
{
    const QByteArray key = keyOf(16);
    const QByteArray good = encryptedDataUsingAESKey("some text", key, kIv);
    // Nine bytes of text pad to 16, after 16 bytes of IV.
    ASSERT_EQ(good.size(), 32);
    QByteArray badPadding = good;
    // Changing one cipher byte scrambles its whole block when deciphered, including the padding.
    badPadding[31] = char(badPadding[31] ^ 0x5a);
    const struct {
        const char *what;
        QByteArray block;
        QByteArray key;
    } cases[] = {
        {"15-byte block", QByteArray(15, 'x'), key},
        {"empty block", QByteArray(), key},
        {"iv without cipher text", kIv, key},
        {"cipher text not a whole block", good.left(31), key},
        {"key of 10 bytes", good, keyOf(10)},
        {"empty key", good, QByteArray()},
        {"broken padding", badPadding, key},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(decryptedDataUsingAESKey(c.block, c.key).isNull()) << c.what;
    // The untouched block does decipher, so each refusal above comes from its one defect.
    EXPECT_EQ(decryptedDataUsingAESKey(good, key), "some text");
}

TEST(AES, RoundTripsEveryKeyLengthAndSize)
{
    for (int keySize : {16, 24, 32}) {
        for (int length : {0, 1, 15, 16, 17, 100}) {
            QByteArray plain(length, 'p');
            QByteArray block = encryptedDataUsingAESKey(plain, keyOf(keySize), kIv);
            // Padding adds at least one byte, so a full block grows by another: length 15 gives 32
            // bytes in all, but 16 gives 48.
            EXPECT_EQ(block.size(), 16 + (length / 16 + 1) * 16);
            QByteArray back = decryptedDataUsingAESKey(block, keyOf(keySize));
            // Qt treats null and empty arrays as equal, so for length 0 the comparison alone would
            // miss a failure.
            EXPECT_FALSE(back.isNull()) << keySize << " " << length;
            EXPECT_EQ(back, plain) << keySize << " " << length;
        }
    }
    EXPECT_TRUE(encryptedDataUsingAESKey("x", keyOf(16), QByteArray(8, 0)).isNull()) << "short iv";
}

// The openssl tool enciphers the same block that our code deciphers, and the
// other way round.
TEST(AES, MatchesTheOpensslTool)
{
    const QByteArray plain = "CutDesk block!";  // one block once padded
    for (int keySize : {16, 24, 32}) {
        const QByteArray key = keyOf(keySize);
        const QString cipher = QString("-aes-%1-cbc").arg(keySize * 8);
        QProcess openssl;
        // Passing the raw key and IV avoids a passphrase and its salt header, so the output is
        // bare cipher text.
        openssl.start("openssl", {"enc", cipher, "-K", key.toHex(), "-iv", kIv.toHex()});
        ASSERT_TRUE(openssl.waitForStarted());
        openssl.write(plain);
        // openssl writes the final padded block only once its input ends.
        openssl.closeWriteChannel();
        ASSERT_TRUE(openssl.waitForFinished(10000));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().constData();
        const QByteArray theirs = openssl.readAllStandardOutput();
        ASSERT_EQ(theirs.size(), 16);
        EXPECT_EQ(decryptedDataUsingAESKey(kIv + theirs, key), plain) << keySize;
        EXPECT_EQ(encryptedDataUsingAESKey(plain, key, kIv), kIv + theirs) << keySize;

        openssl.start("openssl", {"enc", "-d", cipher, "-K", key.toHex(), "-iv", kIv.toHex()});
        ASSERT_TRUE(openssl.waitForStarted());
        // The tool takes the IV as an argument, so the leading 16 bytes are cut off.
        openssl.write(encryptedDataUsingAESKey(plain, key, kIv).mid(16));
        openssl.closeWriteChannel();
        ASSERT_TRUE(openssl.waitForFinished(10000));
        EXPECT_EQ(openssl.readAllStandardOutput(), plain) << keySize;
    }
}

}  // namespace
