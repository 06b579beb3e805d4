#pragma once
// The product's display name, texts and web addresses, read at run time from
// the file "ProductInfo" beside the executable (CommonClass::readProductInfo).
// Every field but encryptionKey is an enciphered block (16-byte iv, then
// AES-CBC cipher text with PKCS#7 padding, UTF-8 inside); encryptionKey holds
// the plain key bytes that decipher them. Each field is archived under its
// own name; a record written before productName existed reads with that
// field null. Copies are independent values.
#include "KeyedArchive.h"

#include <QByteArray>
#include <QString>

class ProductInfo : public keyedarchive::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("ProductInfo");
    // Makes the class known to the archive reader (once per process).
    static void registerArchiveClass();

    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &coder) const override;
    void initWithCoder(keyedarchive::Decoder &coder) override;

    const QByteArray &aboutTitle() const { return aboutTitle_; }
    const QByteArray &helpURL() const { return helpURL_; }
    const QByteArray &supportURL() const { return supportURL_; }
    const QByteArray &homeURL() const { return homeURL_; }
    const QByteArray &copyright() const { return copyright_; }
    const QByteArray &productVersion() const { return productVersion_; }
    const QByteArray &productBuildDate() const { return productBuildDate_; }
    const QByteArray &linkID() const { return linkID_; }
    const QByteArray &productName() const { return productName_; }
    const QByteArray &encryptionKey() const { return encryptionKey_; }
    void setAboutTitle(const QByteArray &v) { aboutTitle_ = v; }
    void setHelpURL(const QByteArray &v) { helpURL_ = v; }
    void setSupportURL(const QByteArray &v) { supportURL_ = v; }
    void setHomeURL(const QByteArray &v) { homeURL_ = v; }
    void setCopyright(const QByteArray &v) { copyright_ = v; }
    void setProductVersion(const QByteArray &v) { productVersion_ = v; }
    void setProductBuildDate(const QByteArray &v) { productBuildDate_ = v; }
    void setLinkID(const QByteArray &v) { linkID_ = v; }
    void setProductName(const QByteArray &v) { productName_ = v; }
    void setEncryptionKey(const QByteArray &v) { encryptionKey_ = v; }

    // The text of an enciphered field, deciphered with encryptionKey; null
    // when the field is missing, does not decipher or is no UTF-8.
    QString textOf(const QByteArray &field) const;
    // The address to open for an address field: "address#from=linkID" when
    // the link id text is not empty, else the bare address; null when the
    // address does not decipher.
    QString pageAddress(const QByteArray &addressField) const;
    // The help rule: "address#from=linkID" when the link id is not empty,
    // else the address alone.
    static QString addressWithLinkID(const QString &address, const QString &linkID);
    // Opens pageAddress() in the user's browser.
    bool openPage(const QByteArray &addressField) const;
    // The product's display name (menu titles such as "About " + name): the
    // text of productName, "" when the record has none or it does not decipher.
    QString displayName() const;

private:
    QByteArray aboutTitle_;
    QByteArray helpURL_;
    QByteArray supportURL_;
    QByteArray homeURL_;
    QByteArray copyright_;
    QByteArray productVersion_;
    QByteArray productBuildDate_;
    QByteArray linkID_;
    QByteArray productName_;
    QByteArray encryptionKey_;
};
