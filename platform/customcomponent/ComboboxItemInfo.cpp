/*
 * Copies a typed value into the entry and gives it back as a raw pointer or as text. The pointer
 * constructor alone fills value_ and type_, and the other constructors delegate to it. getValue()
 * and valueText() branch on what the variant holds, not on type_.
 */
#include "ComboboxItemInfo.h"

ComboboxItemInfo::ComboboxItemInfo(const QString &label, const void *value, int valueType) : label_(label)
{
    if (!value)
        return;
    switch (valueType) {
    case Int:
        value_ = *static_cast<const int *>(value);
        break;
    case CString:
        value_ = QByteArray(static_cast<const char *>(value));
        break;
    case Double:
        value_ = *static_cast<const double *>(value);
        break;
    case Float:
        value_ = *static_cast<const float *>(value);
        break;
    case Text:
        value_ = *static_cast<const QString *>(value);
        break;
    default:
        // Leaves before type_ is set, so an unknown type looks the same as a null pointer: type 0
        // and an empty variant.
        return;
    }
    type_ = valueType;
}

// The address of the parameter is good only during this call, which is enough because the value is
// copied.
ComboboxItemInfo::ComboboxItemInfo(const QString &label, int value) : ComboboxItemInfo(label, &value, Int) {}
ComboboxItemInfo::ComboboxItemInfo(const QString &label, double value) : ComboboxItemInfo(label, &value, Double) {}
ComboboxItemInfo::ComboboxItemInfo(const QString &label, const QString &value) : ComboboxItemInfo(label, &value, Text)
{
}

const void *ComboboxItemInfo::getValue() const
{
    return std::visit(
        [](const auto &v) -> const void * {
            using T = std::decay_t<decltype(v)>;
            // The pointer leads into this entry and must not outlive it.
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return v.constData();
            else
                return &v;
        },
        value_);
}

QString ComboboxItemInfo::valueText() const
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            // Doubles and floats get QString::number's six significant digits, so 0.1234567 reads
            // "0.123457".
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QString::fromUtf8(v);
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else
                return QString::number(v);
        },
        value_);
}
