#pragma once

#include "gateway/commissioning/CheckResults.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <QVariant>

namespace zz {

class TextTable;

// How a verdict shows: a colour, an icon and its words together, so that it reads without
// colour too (a colour-blind user, a grey print).
struct VerdictLook {
    QColor background;
    QColor text;
    QIcon icon;
    QString words;
};

VerdictLook verdictLook(commissioning::Verdict verdict, const TextTable& texts);

// What a model gives for a verdict's cell in `role`: its words, icon, background or text colour.
QVariant verdictCellData(commissioning::Verdict verdict, int role, const TextTable& texts);

} // namespace zz
