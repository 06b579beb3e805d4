/*
 * Maps class names to factories that create archivable objects, and provides value comparison and
 * checked reads of property list nodes. The registry is shared by the whole process, and its mutex
 * is held for each lookup or insertion. A class has to be registered before it can be created by
 * name; an unknown name gives null.
 */
#include "KeyedArchiveInternal.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace keyedarchive {
namespace {

struct Registry {
    std::mutex lock;
    QHash<QString, Factory> factories;
};

Registry &registry()
{
    // Built on first use, so registration also works from static initialisers in other sources.
    static Registry instance;
    return instance;
}

}  // namespace

void registerClass(const QString &className, Factory factory)
{
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    // Registering a name again replaces its earlier factory.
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
    // The factory is copied out and run after the lock is released, so one that itself uses the
    // registry does not deadlock on the non-recursive mutex.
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

QString stringOf(plist_t node, qsizetype maxLength)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return {};
    uint64_t length = 0;
    const char *text = plist_get_string_ptr(node, &length);
    if (!text)
        return QStringLiteral("");
    // Every UTF-16 unit takes at least one byte and at most three bytes of
    // UTF-8 (four bytes make two units): converting 3 bytes a unit of the
    // bound gives the bound's worth, whatever the text is.
    const uint64_t enough = maxLength > std::numeric_limits<qsizetype>::max() / 3 ? length : uint64_t(maxLength) * 3;
    QString result = QString::fromUtf8(text, static_cast<qsizetype>(std::min(length, enough)));
    if (result.size() > maxLength) {
        result.truncate(maxLength);
        // Truncation can split a surrogate pair; dropping the orphaned first half leaves the
        // result one unit under the bound.
        if (!result.isEmpty() && result.back().isHighSurrogate())
            result.chop(1);
    }
    return result;
}

}  // namespace keyedarchive
