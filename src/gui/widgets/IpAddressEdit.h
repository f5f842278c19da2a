#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QLineEdit;

namespace zz {

// The four byte fields of an IPv4 address side by side, optionally with a dot drawn between
// them. A dot typed in a field is not inserted: it moves the focus on, as Tab would (the next
// field's text selected), to the next field, or after the last one to the first field of the
// next address, when that field can take the focus. The fields take any other text; checking
// the numbers is the dialog's business.
class IpAddressEdit : public QWidget {
    Q_OBJECT
public:
    // What a dot typed in the last field does when no next address follows.
    enum class LastDot { Dropped, Typed };

    static constexpr int kByteFieldWidth = 44;
    static constexpr int kSpacing = 6; // between the fields, without dots

    // `fieldNames`: the object names of the four fields, most significant first.
    IpAddressEdit(const std::array<QString, 4>& fieldNames, LastDot lastDot, QWidget* parent);

    // Draws a dot between the fields, as labels with these object names.
    void showDots(const std::array<QString, 3>& labelNames);
    // Where a dot in the last field leads; nothing there (the default) means the last field's rule.
    void setNextAddress(IpAddressEdit* next) { m_next = next; }

    QLineEdit* field(int index) const { return m_fields[static_cast<size_t>(index)]; }
    std::array<QString, 4> texts() const;
    void setTexts(const std::array<QString, 4>& texts);
    // The four texts exactly as typed, joined by dots.
    QString dottedText() const;

signals:
    // A dot moved the focus to `field`, which a scrolling parent may need to bring into view.
    void dotMovedFocusTo(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The field a dot in field `index` leads to; nothing after the last one without a next address.
    QLineEdit* fieldAfter(int index) const;

    std::array<QLineEdit*, 4> m_fields{};
    LastDot m_lastDot;
    IpAddressEdit* m_next = nullptr;
};

} // namespace zz
