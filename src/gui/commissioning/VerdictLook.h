#pragma once

#include "gateway/commissioning/CheckResults.h"

#include <QColor>
#include <QIcon>
#include <QString>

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

} // namespace zz
