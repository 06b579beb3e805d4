#pragma once
// AES-CBC with PKCS#7 padding on data blocks of the form: 16 bytes of
// initialisation vector, then the cipher text. The key length (16, 24 or 32
// bytes) chooses AES-128, -192 or -256. Reentrant.
#include <QByteArray>

// The plain data of an enciphered block, or a null array when the block is
// 15 bytes or shorter, the key has another length, or deciphering fails.
QByteArray decryptedDataUsingAESKey(const QByteArray &block, const QByteArray &key);

// The block (iv followed by cipher text) for plain data; a null array when
// the key or the 16-byte iv has the wrong length.
QByteArray encryptedDataUsingAESKey(const QByteArray &plain, const QByteArray &key, const QByteArray &iv);
