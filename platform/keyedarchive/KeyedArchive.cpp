#include "KeyedArchiveInternal.h"

#include <mutex>

namespace keyedarchive {
namespace {

struct Registry {
    std::mutex lock;
    QHash<QString, Factory> factories;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

}  // namespace

void registerClass(const QString &className, Factory factory)
{
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    r.factories.insert(className, std::move(factory));
}

bool isClassRegistered(const QString &className)
{
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    return r.factories.contains(className);
}

ArchivablePtr createRegistered(const QString &className)
{
    Factory factory;
    {
        Registry &r = registry();
        std::lock_guard guard(r.lock);
        auto it = r.factories.constFind(className);
        if (it == r.factories.constEnd())
            return nullptr;
        factory = it.value();
    }
    return factory ? factory() : nullptr;
}

bool operator==(const ValueDictionary &a, const ValueDictionary &b)
{
    return a.keys == b.keys && a.values == b.values;
}

bool operator==(const Value &a, const Value &b)
{
    return a.v == b.v;
}

std::optional<uint64_t> uidOf(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_UID)
        return std::nullopt;
    uint64_t uid = 0;
    plist_get_uid_val(node, &uid);
    return uid;
}

QString stringOf(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return {};
    uint64_t length = 0;
    const char *text = plist_get_string_ptr(node, &length);
    if (!text)
        return QStringLiteral("");
    return QString::fromUtf8(text, static_cast<qsizetype>(length));
}

}  // namespace keyedarchive
