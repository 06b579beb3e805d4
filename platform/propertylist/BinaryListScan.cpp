#include "PropertyList.h"

#include <vector>

namespace propertylist {
namespace {

constexpr size_t kHeaderBytes = 8;    // "bplist00"
constexpr size_t kTrailerBytes = 32;  // sizes, object count, root and offset table position
constexpr int kMaxLengthBytesLog2 = 3;  // a length is stored in 1, 2, 4 or 8 bytes
constexpr int kMaxNumberBytesLog2 = 4;  // an integer or real in up to 16 bytes
// libplist keeps a UTF-16 string as UTF-8: up to three bytes per unit.
constexpr uint64_t kUtf8BytesPerUnit = 3;

uint64_t bigEndian(const unsigned char *p, size_t n)
{
    uint64_t value = 0;
    for (size_t i = 0; i < n; ++i)
        value = value << 8 | p[i];
    return value;
}

uint64_t saturatingAdd(uint64_t a, uint64_t b)
{
    return a + b < a ? UINT64_MAX : a + b;
}

uint64_t saturatingMul(uint64_t a, uint64_t b)
{
    return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

// One object of the list as its marker describes it.
struct Object {
    uint64_t payload = 0;  // bytes the parsed node holds besides itself
    size_t refs = 0;       // position of the first object reference
    uint64_t count = 0;    // object references it holds (containers only)
    bool container = false;
};

class BinaryScan {
public:
    BinaryScan(const unsigned char *data, size_t size) : data_(data), end_(size - kTrailerBytes) {}

    bool run(const ListBounds &bounds)
    {
        const unsigned char *trailer = data_ + end_;
        offsetBytes_ = trailer[6];
        refBytes_ = trailer[7];
        count_ = bigEndian(trailer + 8, 8);
        const uint64_t root = bigEndian(trailer + 16, 8);
        table_ = bigEndian(trailer + 24, 8);
        if (offsetBytes_ < 1 || offsetBytes_ > 8 || refBytes_ < 1 || refBytes_ > 8 || count_ == 0 ||
            root >= count_ || table_ < kHeaderBytes || table_ >= end_ || count_ > (end_ - table_) / offsetBytes_)
            return false;
        return walk(root, bounds);
    }

private:
    // The length that follows a marker whose low half is lowBits, read at pos
    // (moved past it).
    bool length(unsigned lowBits, size_t &pos, uint64_t &out) const
    {
        if (lowBits != 0xf) {
            out = lowBits;
            return true;
        }
        if (pos >= end_ || data_[pos] >> 4 != 0x1 || (data_[pos] & 0xf) > kMaxLengthBytesLog2)
            return false;
        const size_t bytes = size_t(1) << (data_[pos] & 0xf);
        if (end_ - pos - 1 < bytes)
            return false;
        out = bigEndian(data_ + pos + 1, bytes);
        pos += 1 + bytes;
        return true;
    }

    bool fits(size_t pos, uint64_t bytes) const { return pos <= end_ && bytes <= end_ - pos; }

    bool object(uint64_t index, Object &out) const
    {
        const uint64_t offset = bigEndian(data_ + table_ + index * offsetBytes_, offsetBytes_);
        if (offset < kHeaderBytes || offset >= table_)
            return false;
        size_t pos = size_t(offset);
        const unsigned marker = data_[pos++];
        const unsigned low = marker & 0xf;
        uint64_t n = 0;
        switch (marker >> 4) {
        case 0x0:  // null, false, true, fill
            return low == 0x0 || low == 0x8 || low == 0x9 || low == 0xf;
        case 0x1:  // integer
        case 0x2:  // real
            return low <= kMaxNumberBytesLog2 && fits(pos, uint64_t(1) << low);
        case 0x3:  // date
            return fits(pos, 8);
        case 0x4:  // data
            if (!length(low, pos, n) || !fits(pos, n))
                return false;
            out.payload = n;
            return true;
        case 0x5:  // ASCII text
        case 0x7:  // UTF-8 text
            if (!length(low, pos, n) || !fits(pos, n))
                return false;
            out.payload = n + 1;
            return true;
        case 0x6:  // UTF-16 text
            if (!length(low, pos, n) || n > end_ || !fits(pos, 2 * n))
                return false;
            out.payload = kUtf8BytesPerUnit * n + 1;
            return true;
        case 0x8:  // UID
            return fits(pos, low + 1);
        case 0xa:  // array
        case 0xb:  // ordered set
        case 0xc:  // set
        case 0xd:  // dictionary: keys, then values
            if (!length(low, pos, n))
                return false;
            if (marker >> 4 == 0xd)
                n = saturatingMul(n, 2);
            if (n > end_ || !fits(pos, saturatingMul(n, refBytes_)))
                return false;
            out.container = true;
            out.refs = pos;
            out.count = n;
            return true;
        default:
            return false;
        }
    }

    uint64_t reference(const Object &container, uint64_t i) const
    {
        return bigEndian(data_ + container.refs + i * refBytes_, refBytes_);
    }

    // Depth-first over the references, each object followed once: the tree
    // libplist would build has, below each object, the cost found for it.
    bool walk(uint64_t root, const ListBounds &bounds)
    {
        enum State : unsigned char { kNew, kOpen, kDone };
        struct Frame {
            uint64_t index;
            Object object;
            uint64_t next = 0;
            uint64_t cost = 0;
            int depth = 0;  // containers below this one on the deepest path
        };
        std::vector<State> state(count_, kNew);
        std::vector<uint64_t> cost(count_, 0);
        std::vector<int> depth(count_, 0);
        std::vector<Frame> stack;

        // Starts an object: a leaf is done at once, a container is opened.
        auto start = [&](uint64_t index) {
            if (state[index] == kOpen)
                return false;  // a reference cycle
            Object o;
            if (!object(index, o))
                return false;
            if (!o.container) {
                state[index] = kDone;
                cost[index] = saturatingAdd(kListNodeBytes, o.payload);
                return true;
            }
            if (int(stack.size()) >= bounds.maxDepth)
                return false;
            state[index] = kOpen;
            stack.push_back(Frame{index, o, 0, saturatingAdd(kListNodeBytes, o.payload), 0});
            return true;
        };

        if (!start(root))
            return false;
        if (stack.empty())
            return cost[root] <= bounds.maxExpandedBytes;
        while (!stack.empty()) {
            Frame &top = stack.back();
            if (top.next < top.object.count) {
                const uint64_t child = reference(top.object, top.next++);
                if (child >= count_)
                    return false;
                if (state[child] != kDone && !start(child))
                    return false;
                if (state[child] != kDone)
                    continue;  // opened: its children come first
                Frame &parent = stack.back();
                parent.cost = saturatingAdd(parent.cost, cost[child]);
                parent.depth = std::max(parent.depth, depth[child]);
                if (parent.cost > bounds.maxExpandedBytes)
                    return false;
                continue;
            }
            const Frame done = top;
            stack.pop_back();
            state[done.index] = kDone;
            cost[done.index] = done.cost;
            depth[done.index] = done.depth + 1;
            if (!stack.empty()) {
                Frame &parent = stack.back();
                parent.cost = saturatingAdd(parent.cost, done.cost);
                parent.depth = std::max(parent.depth, depth[done.index]);
                if (parent.cost > bounds.maxExpandedBytes)
                    return false;
            }
        }
        return cost[root] <= bounds.maxExpandedBytes && depth[root] <= bounds.maxDepth;
    }

    const unsigned char *data_;
    size_t end_;  // where the trailer starts
    unsigned offsetBytes_ = 0;
    unsigned refBytes_ = 0;
    uint64_t count_ = 0;
    uint64_t table_ = 0;
};

}  // namespace

bool binaryListWithinBounds(const char *data, size_t size, const ListBounds &bounds)
{
    if (!data || size < kHeaderBytes + kTrailerBytes)
        return false;
    return BinaryScan(reinterpret_cast<const unsigned char *>(data), size).run(bounds);
}

}  // namespace propertylist
