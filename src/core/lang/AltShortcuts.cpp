/*
 * Finds Alt-key letters in captions. One function reads the letter a caption marks with an
 * ampersand. The other gives each caption of a window, in order, a letter or digit that no earlier
 * caption or taken letter holds, compared case-folded.
 */
#include "core/lang/AltShortcuts.h"

#include <QSet>

namespace zz {

namespace {

bool canBeShortcut(QChar c) {
    return c.isLetterOrNumber() && !c.isSurrogate();
}

bool startsWord(const QString& caption, qsizetype at) {
    return at == 0 || !caption.at(at - 1).isLetterOrNumber();
}

} // namespace

qsizetype markedShortcutPosition(QStringView caption) {
    for (qsizetype at = 0; at + 1 < caption.size(); ++at) {
        if (caption.at(at) != u'&')
            continue;
        if (canBeShortcut(caption.at(at + 1)))
            return at + 1;
        // Skipping the second ampersand keeps it from pairing with the next character: in "A&&&B"
        // the scan moves on to index 3 and returns 4.
        if (caption.at(at + 1) == u'&')
            ++at; // an escaped ampersand
    }
    return -1;
}

QList<int> altShortcutPositions(const QStringList& captions, const QString& alreadyTaken) {
    QSet<QChar> taken;
    for (const QChar c : alreadyTaken)
        taken.insert(c.toCaseFolded());
    QList<int> positions;
    for (const QString& caption : captions) {
        int chosen = -1;
        // The first pass looks only at word starts and the second at the rest. Once a position is
        // chosen, the loop condition skips every further one.
        for (const bool wordStartsOnly : {true, false}) {
            for (qsizetype at = 0; at < caption.size() && chosen < 0; ++at) {
                const QChar c = caption.at(at);
                if (canBeShortcut(c) && startsWord(caption, at) == wordStartsOnly &&
                    !taken.contains(c.toCaseFolded()))
                    chosen = static_cast<int>(at);
            }
        }
        if (chosen >= 0)
            taken.insert(caption.at(chosen).toCaseFolded());
        positions.append(chosen);
    }
    return positions;
}

} // namespace zz
