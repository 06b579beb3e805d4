// mkproductinfo: writes a "ProductInfo" file from given texts and a key.
//
//   mkproductinfo --out PATH (--key HEX | --key-file PATH) [--texts PATH]
//                 [--aboutTitle TEXT] [--helpURL TEXT] [--supportURL TEXT]
//                 [--homeURL TEXT] [--copyright TEXT] [--productVersion TEXT]
//                 [--productBuildDate TEXT] [--linkID TEXT] [--productName TEXT]
//
// The key (16, 24 or 32 bytes) is given in hexadecimal on the command line or
// in a file (hexadecimal text, or the raw key bytes); no program holds one.
// --texts names a file of "field=text" lines ('#' starts a comment line);
// options given on the command line win over it. Each text is enciphered
// with its own random iv; the key is stored in the record as the format asks.
#include "AtomicFile.h"
#include "CommonClass.h"
#include "DataAES.h"
#include "ProductInfo.h"

#include <QFile>

#include <openssl/rand.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// The enciphered fields, by their archive keys.
const struct {
    const char *name;
    void (ProductInfo::*set)(const QByteArray &);
} kFields[] = {
    {"aboutTitle", &ProductInfo::setAboutTitle},
    {"helpURL", &ProductInfo::setHelpURL},
    {"supportURL", &ProductInfo::setSupportURL},
    {"homeURL", &ProductInfo::setHomeURL},
    {"copyright", &ProductInfo::setCopyright},
    {"productVersion", &ProductInfo::setProductVersion},
    {"productBuildDate", &ProductInfo::setProductBuildDate},
    {"linkID", &ProductInfo::setLinkID},
    {"productName", &ProductInfo::setProductName},
};

int fail(const char *message)
{
    std::fprintf(stderr, "mkproductinfo: %s\n", message);
    return 2;
}

QByteArray keyFrom(const QByteArray &given)
{
    QByteArray text = given.trimmed();
    bool hex = !text.isEmpty() && text.size() % 2 == 0;
    for (char c : text)
        hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    QByteArray key = hex ? QByteArray::fromHex(text) : given;
    return key.size() == 16 || key.size() == 24 || key.size() == 32 ? key : QByteArray();
}

bool readTexts(const QString &path, std::map<std::string, QString> &texts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return false;
        texts[line.left(equals).trimmed().toStdString()] = line.mid(equals + 1).trimmed();
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    std::map<std::string, QString> texts;
    std::map<std::string, QString> given;
    QString out;
    QByteArray key;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc || option.rfind("--", 0) != 0)
            return fail("every option takes a value (see the comment at the top of main.cpp)");
        QString value = QString::fromLocal8Bit(argv[++i]);
        std::string name = option.substr(2);
        if (name == "out") {
            out = value;
        } else if (name == "key") {
            key = keyFrom(value.toLatin1());
        } else if (name == "key-file") {
            QFile file(value);
            if (!file.open(QIODevice::ReadOnly))
                return fail("cannot read the key file");
            key = keyFrom(file.readAll());
        } else if (name == "texts") {
            if (!readTexts(value, texts))
                return fail("cannot read the texts file");
        } else {
            bool known = false;
            for (const auto &field : kFields)
                known = known || name == field.name;
            if (!known)
                return fail("unknown option");
            given[name] = value;
        }
    }
    if (out.isEmpty())
        return fail("--out is missing");
    if (key.isEmpty())
        return fail("a key of 16, 24 or 32 bytes is needed (--key or --key-file)");
    for (auto &[name, value] : given)
        texts[name] = value;

    ProductInfo info;
    info.setEncryptionKey(key);
    for (const auto &field : kFields) {
        auto it = texts.find(field.name);
        if (it == texts.end())
            continue;  // left out of the archive's meaning: a null field
        QByteArray iv(16, '\0');
        if (RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), 16) != 1)
            return fail("no random bytes for the iv");
        (info.*field.set)(encryptedDataUsingAESKey(it->second.toUtf8(), key, iv));
    }
    if (!atomicfile::writeAll(out, CommonClass::objectToData(&info)))
        return fail("cannot write the output file");
    return 0;
}
