/*
 * Enciphers and deciphers byte arrays with OpenSSL's EVP functions. Both public functions go
 * through one routine that takes the direction; they only put the initialisation vector in front
 * or split it off. Failure travels up as a null array, which is kept distinct from an empty
 * result.
 */
#include "DataAES.h"

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr int kBlockSize = 16;

const EVP_CIPHER *cipherForKey(const QByteArray &key)
{
    switch (key.size()) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
    }
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray run(bool encrypt, const QByteArray &input, const QByteArray &key, const QByteArray &iv)
{
    const EVP_CIPHER *cipher = cipherForKey(key);
    if (!cipher || iv.size() != kBlockSize)
        return {};
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                          reinterpret_cast<const unsigned char *>(iv.constData()), encrypt ? 1 : 0) != 1)
        return {};
    // Padding can add a whole block: 16 bytes of plain data give 32 of cipher text.
    QByteArray output(input.size() + kBlockSize, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    int written = 0;
    int last = 0;
    // The final call writes behind what the update wrote. When deciphering it also checks the
    // padding, so damaged data can still fail here.
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char *>(input.constData()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &last) != 1)
        return {};
    output.truncate(written + last);
    return output;
}

}  // namespace

QByteArray decryptedDataUsingAESKey(const QByteArray &block, const QByteArray &key)
{
    // A block of exactly 16 bytes passes, but has no cipher text left and fails in the final call.
    if (block.size() <= 15)
        return {};
    QByteArray plain = run(false, block.mid(kBlockSize), key, block.left(kBlockSize));
    if (plain.isNull())
        return {};
    // Empty plain data comes back empty but not null, since null means failure.
    return plain.isEmpty() ? QByteArray("") : plain;
}

QByteArray encryptedDataUsingAESKey(const QByteArray &plain, const QByteArray &key, const QByteArray &iv)
{
    QByteArray cipherText = run(true, plain, key, iv);
    if (cipherText.isNull())
        return {};
    return iv + cipherText;
}
