/*
 * Builds four line edits in a row and filters their key presses: a typed dot never reaches a
 * field, but moves the focus to the field fieldAfter picks, its text selected, so setNextAddress
 * chains one address to the next. showDots inserts label dots between the fields once the row
 * exists.
 */
#include "gui/widgets/IpAddressEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace zz {

namespace {

// A hidden, disabled or no-focus field is passed over: the dot is then consumed and the focus
// stays.
bool canTakeFocus(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

} // namespace

IpAddressEdit::IpAddressEdit(const std::array<QString, 4>& fieldNames, LastDot lastDot, QWidget* parent)
    : QWidget(parent)
    , m_lastDot(lastDot) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(fieldNames[i]);
        edit->setFixedWidth(kByteFieldWidth);
        // The row sees each field's key presses before the QLineEdit inserts them.
        edit->installEventFilter(this);
        layout->addWidget(edit);
        m_fields[i] = edit;
    }
    // The stretch keeps the fixed-width fields packed at the left.
    layout->addStretch(1);
}

void IpAddressEdit::showDots(const std::array<QString, 3>& labelNames) {
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Each insert shifts the later fields one place right, so the fields end at 0, 2, 4, 6 and the
    // dots at 1, 3, 5.
    for (size_t i = 0; i < labelNames.size(); ++i) {
        auto* dot = new QLabel(QStringLiteral("."), this);
        dot->setObjectName(labelNames[i]);
        dot->setTextFormat(Qt::PlainText);
        // After field i, which now stands at 2 * i in the row.
        row->insertWidget(static_cast<int>(2 * i + 1), dot);
    }
    // Now two gaps lie between each pair of fields, each 2 pixels narrower.
    row->setSpacing(kSpacing - 2);
}

std::array<QString, 4> IpAddressEdit::texts() const {
    std::array<QString, 4> out;
    for (size_t i = 0; i < m_fields.size(); ++i)
        out[i] = m_fields[i]->text();
    return out;
}

void IpAddressEdit::setTexts(const std::array<QString, 4>& texts) {
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(texts[i]);
}

QString IpAddressEdit::dottedText() const {
    const std::array<QString, 4> parts = texts();
    return parts[0] + u'.' + parts[1] + u'.' + parts[2] + u'.' + parts[3];
}

QLineEdit* IpAddressEdit::fieldAfter(int index) const {
    // Fields 0 to 2 lead on in this row; field 3 leads to field 0 of the next address, if one is
    // set.
    if (index + 1 < static_cast<int>(m_fields.size()))
        return m_fields[static_cast<size_t>(index + 1)];
    return m_next ? m_next->field(0) : nullptr;
}

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
    // The key's text is compared, so any key that produces a dot, main keyboard or keypad, counts.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->text() != QStringLiteral("."))
        return QWidget::eventFilter(watched, event);
    const auto at = std::find(m_fields.begin(), m_fields.end(), watched);
    if (at == m_fields.end())
        return QWidget::eventFilter(watched, event);
    QLineEdit* next = fieldAfter(static_cast<int>(at - m_fields.begin()));
    if (!next)
        return m_lastDot == LastDot::Dropped; // typed as it is, or dropped
    if (canTakeFocus(next)) {
        // As with Tab: the next byte is selected, so typing replaces it.
        next->setFocus(Qt::TabFocusReason);
        next->selectAll();
        emit dotMovedFocusTo(next);
    }
    // True even when the focus stays, so the dot never lands in the field.
    return true;
}

} // namespace zz
