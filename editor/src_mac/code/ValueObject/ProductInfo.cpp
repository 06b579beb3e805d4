/*
 * Stores the product's texts as enciphered blocks and deciphers them on request. Archiving moves
 * the blocks and the key unchanged; textOf() does the deciphering, and pageAddress(), openPage()
 * and displayName() build on it. Nothing is cached, so encryptionKey_ must be set before a text is
 * asked for, and a later change of key affects the next call.
 */
#include "ProductInfo.h"

#include "CommonClass.h"
#include "DataAES.h"

#include <QStringDecoder>

#include <mutex>

void ProductInfo::registerArchiveClass()
{
    // Must run before a ProductInfo record is read; repeated calls do nothing.
    static std::once_flag once;
    std::call_once(once, [] { keyedarchive::registerClass<ProductInfo>(); });
}

void ProductInfo::encodeWithCoder(keyedarchive::Encoder &coder) const
{
    coder.encodeData("aboutTitle", aboutTitle_);
    coder.encodeData("helpURL", helpURL_);
    coder.encodeData("supportURL", supportURL_);
    coder.encodeData("homeURL", homeURL_);
    coder.encodeData("copyright", copyright_);
    coder.encodeData("productVersion", productVersion_);
    coder.encodeData("productBuildDate", productBuildDate_);
    coder.encodeData("linkID", linkID_);
    coder.encodeData("productName", productName_);
    coder.encodeData("encryptionKey", encryptionKey_);
}

void ProductInfo::initWithCoder(keyedarchive::Decoder &coder)
{
    aboutTitle_ = coder.decodeData("aboutTitle");
    helpURL_ = coder.decodeData("helpURL");
    supportURL_ = coder.decodeData("supportURL");
    homeURL_ = coder.decodeData("homeURL");
    copyright_ = coder.decodeData("copyright");
    productVersion_ = coder.decodeData("productVersion");
    productBuildDate_ = coder.decodeData("productBuildDate");
    linkID_ = coder.decodeData("linkID");
    productName_ = coder.decodeData("productName");
    encryptionKey_ = coder.decodeData("encryptionKey");
}

QString ProductInfo::textOf(const QByteArray &field) const
{
    QByteArray plain = decryptedDataUsingAESKey(field, encryptionKey_);
    // Null means failure; an empty array is a valid empty text and goes on.
    if (plain.isNull())
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    // decode() converts lazily, so its result has to be stored in a QString before hasError() can
    // tell anything.
    QString text = decoder.decode(plain);
    if (decoder.hasError())
        return {};
    // Keeps an empty text apart from the null that signals failure.
    return text.isNull() ? QStringLiteral("") : text;
}

QString ProductInfo::pageAddress(const QByteArray &addressField) const
{
    QString address = textOf(addressField);
    if (address.isNull())
        return {};
    // A link id that does not decipher is null, hence empty, and the bare address is used.
    return addressWithLinkID(address, textOf(linkID_));
}

QString ProductInfo::addressWithLinkID(const QString &address, const QString &linkID)
{
    // "page" with "7" gives "page#from=7". Both values go into one arg() call, so an escape such
    // as %1A inside the address is not taken for a place marker.
    return linkID.isEmpty() ? address : QStringLiteral("%1#from=%2").arg(address, linkID);
}

bool ProductInfo::openPage(const QByteArray &addressField) const
{
    return CommonClass::openPage(pageAddress(addressField));
}

QString ProductInfo::displayName() const
{
    const QString name = textOf(productName_);
    return name.isNull() ? QStringLiteral("") : name;
}
