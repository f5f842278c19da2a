/*
 * Turns a check verdict into the colours, icon and words a table cell shows, and answers a model's
 * per-role data request from that look. verdictCellData builds the whole look on each call and
 * hands back only the part the role asks for, leaving the role empty where the look has no value.
 */
#include "gui/commissioning/VerdictLook.h"

#include "gui/widgets/AppIcons.h"

namespace zz {

VerdictLook verdictLook(commissioning::Verdict verdict, const TextTable& texts) {
    using commissioning::Verdict;
    const QString words = commissioning::verdictText(verdict, texts);
    switch (verdict) {
    case Verdict::Passed:
        return {QColor(223, 240, 216), QColor(30, 90, 40), icons::passed(), words};
    case Verdict::Failed:
        return {QColor(248, 215, 218), QColor(140, 25, 25), icons::error(), words};
    case Verdict::Skipped:
        return {QColor(236, 236, 236), QColor(80, 80, 80), icons::notChecked(), words};
    case Verdict::Pending:
        break;
    }
    // Not run yet: no colour and no words, so that what has run stands out.
    return {QColor(), QColor(), QIcon(), QString()};
}

QVariant verdictCellData(commissioning::Verdict verdict, int role, const TextTable& texts) {
    const VerdictLook look = verdictLook(verdict, texts);
    switch (role) {
    case Qt::DisplayRole:
        return look.words;
    case Qt::DecorationRole:
        // An empty variant, rather than a null icon or an invalid colour, lets the view use its
        // own defaults, as it does for a Pending verdict.
        return look.icon.isNull() ? QVariant() : QVariant(look.icon);
    case Qt::BackgroundRole:
        return look.background.isValid() ? QVariant(look.background) : QVariant();
    case Qt::ForegroundRole:
        return look.text.isValid() ? QVariant(look.text) : QVariant();
    default:
        return {};
    }
}

} // namespace zz
