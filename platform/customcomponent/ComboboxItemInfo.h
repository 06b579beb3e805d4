#pragma once
// One item of a combo box's table: its label and its value. The value is
// copied when the entry is made from a pointer (types 1 int, 2 zero-ended
// byte string, 3 double, 4 float); type 5 is a text, held as it is. An
// unknown type or a null pointer holds no value. The key is the label.
#include "InfoTable.h"

#include <QByteArray>
#include <QString>

#include <variant>

class ComboboxItemInfo : public VRXInfo {
public:
    enum ValueType { Int = 1, CString = 2, Double = 3, Float = 4, Text = 5 };

    // `value` points at a value of `valueType` (for type 5 at a QString).
    ComboboxItemInfo(const QString &label, const void *value, int valueType);
    ComboboxItemInfo(const QString &label, int value);
    ComboboxItemInfo(const QString &label, double value);
    ComboboxItemInfo(const QString &label, const QString &value);
    static std::shared_ptr<ComboboxItemInfo> initWithLabel(const QString &label, const void *value, int valueType)
    {
        return std::make_shared<ComboboxItemInfo>(label, value, valueType);
    }

    const QString &getLabel() const { return label_; }
    // A pointer to the stored value (an int, a zero-ended byte string, a
    // double, a float or a QString by the type), null when none.
    const void *getValue() const;
    int valueType() const { return type_; }

    QString getKey() const override { return label_; }
    QString valueText() const override;

private:
    QString label_;
    int type_ = 0;
    std::variant<std::monostate, int, QByteArray, double, float, QString> value_;
};
