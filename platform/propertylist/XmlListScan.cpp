#include "PropertyList.h"

#include <string_view>

namespace propertylist {

bool xmlListWithinBounds(const char *data, size_t size, const ListBounds &bounds)
{
    if (!data)
        return false;
    const std::string_view text(data, size);
    // Where the construct that starts at pos ends (just past mark); the end
    // of the text when it is not closed, where libplist stops too.
    auto past = [&](size_t pos, std::string_view mark) {
        const size_t at = text.find(mark, pos);
        return at == std::string_view::npos ? text.size() : at + mark.size();
    };
    // The text itself, and a node for every element.
    uint64_t cost = size;
    if (cost > bounds.maxExpandedBytes)
        return false;
    int depth = 0;
    size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        const std::string_view rest = text.substr(pos);
        if (rest.starts_with("<!--")) {
            pos = past(pos + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            pos = past(pos + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            pos = past(pos + 2, "?>");
        } else if (rest.starts_with("<!")) {
            pos = past(pos + 2, ">");
        } else {
            const size_t end = text.find('>', pos + 1);
            if (end == std::string_view::npos)
                break;  // an unclosed tag: libplist stops there
            if (text[pos + 1] == '/') {
                depth = depth > 0 ? depth - 1 : 0;
            } else {
                cost += kListNodeBytes;
                if (cost > bounds.maxExpandedBytes)
                    return false;
                // An empty element counts at its own level, as an empty
                // array does in a binary list.
                if (depth + 1 > bounds.maxDepth)
                    return false;
                if (text[end - 1] != '/')
                    ++depth;
            }
            pos = end + 1;
        }
    }
    return true;
}

}  // namespace propertylist
