/*
 * Defines two archivable classes for the tests, one made of plain values and one that links
 * objects into graphs. Each writes its fields under string keys and reads them back under the same
 * keys, so the two methods must change together. Both must be registered before an archive naming
 * them is read.
 */
#pragma once
// Small archivable classes that exercise every kind of field.
#include "KeyedArchive.h"

namespace archivetest {

using namespace keyedarchive;

struct Sample : Archivable {
    static inline const QString kClassName = QStringLiteral("Sample");
    QString className() const override { return kClassName; }

    int32_t i32 = 0;
    int64_t i64 = 0;
    float f32 = 0;
    double f64 = 0;
    bool flag = false;
    QString text;
    QByteArray bytes;
    // The one field that can nest lists and dictionaries; the tests use it for self-referring and
    // deeply nested arrays.
    Value mixed;
    QImage image;
    QColor color;
    std::optional<ArchivedFont> font;

    void encodeWithCoder(Encoder &c) const override
    {
        c.encodeInt32("i32", i32);
        c.encodeInt64("i64", i64);
        c.encodeFloat("f32", f32);
        c.encodeDouble("f64", f64);
        c.encodeBool("flag", flag);
        c.encodeString("text", text);
        c.encodeData("bytes", bytes);
        c.encodeValue("mixed", mixed);
        c.encodeImage("image", image);
        c.encodeColor("color", color);
        c.encodeFont("font", font);
    }
    // Keys may be absent: the hand-built archives store only "mixed", and such a sample must still
    // load.
    void initWithCoder(Decoder &c) override
    {
        i32 = c.decodeInt32("i32");
        i64 = c.decodeInt64("i64");
        f32 = c.decodeFloat("f32");
        f64 = c.decodeDouble("f64");
        flag = c.decodeBool("flag");
        text = c.decodeString("text");
        bytes = c.decodeData("bytes");
        mixed = c.decodeValue("mixed");
        image = c.decodeImage("image");
        color = c.decodeColor("color");
        font = c.decodeFont("font");
    }
    // Only mixed can contain further values, so the other fields stay as they are.
    void dropReferences() override { mixed = Value{}; }
};

// A graph node: a retained next node, a non-retained back reference, a
// shared leaf and a typed list of further nodes.
struct Node : Archivable {
    static inline const QString kClassName = QStringLiteral("Node");
    QString className() const override { return kClassName; }

    QString name;
    std::shared_ptr<Node> next;
    // Does not keep its target alive, so something else must own that node.
    std::weak_ptr<Node> back;
    std::shared_ptr<Sample> leaf;
    std::vector<std::shared_ptr<Node>> children;

    void encodeWithCoder(Encoder &c) const override
    {
        c.encodeString("name", name);
        c.encodeObject("next", next.get());
        // The locked pointer lives until the end of this statement, which covers the call. An
        // expired or unset reference passes null.
        c.encodeObject("back", back.lock().get());
        c.encodeObject("leaf", leaf.get());
        c.encodeObjects("children", children);
    }
    void initWithCoder(Decoder &c) override
    {
        name = c.decodeString("name");
        next = c.decodeObjectOfClass<Node>("next");
        back = c.decodeObjectOfClass<Node>("back");
        leaf = c.decodeObjectOfClass<Sample>("leaf");
        children = c.decodeObjectsOfClass<Node>("children");
    }
    // Releases the owning links, which breaks cycles such as a to b and back to a through next.
    // The weak back link owns nothing and can stay.
    void dropReferences() override
    {
        next.reset();
        leaf.reset();
        children.clear();
    }
};

inline void registerTestClasses()
{
    registerClass<Sample>();
    registerClass<Node>();
}

// A sample with every kind of value set to something other than its default.
std::shared_ptr<Sample> richSample();

}  // namespace archivetest
