#pragma once

#include "core/params/GeneralParameters.h"
#include "core/params/ParGenDocument.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <utility>

namespace zz {

class TextTable;

inline const QString kParGenFileName = QStringLiteral("ParGen.xml");

// The values of one parameter element as the Set Communication dialog reads them: each key
// is read on its own, a missing or unusable one giving its default. The dialog reads the keys
// under the document's first top-level node, whatever its name.
GeneralParameters parametersFromKeys(const ParGenKeys& keys);

// Reads ParGen.xml; a missing file gives the defaults. Throws XmlParseError when the file is
// not well-formed and FileError when it cannot be read.
GeneralParameters readParGen(const QString& path);

// Reads MODE from the parameter file: true exactly when it reads as the whole number 1. A
// missing file, root or MODE gives false; a file that is not well-formed throws XmlParseError.
bool readTranslateTableFlag(const QString& parGenFile);

// What the dialog shows when it opens, and what it must do about a file it could not use.
struct ParGenReading {
    GeneralParameters values; // the defaults when the file could not be used
    QString failure;          // the error's message (names the file, and the line for XML); empty on success
    bool keepBrokenFile = false; // keep it as ParGen.xml.bad before the next save
    bool rootNotFirst = false;   // well-formed, but its values stand behind a declaration or comment
};

// readParGen for the dialog: never throws, reports the failure instead.
ParGenReading readParGenForDialog(const QString& path);

// The text of the error box for a reading that failed (reading.failure must be set).
QString readFailureText(const TextTable& texts, const ParGenReading& reading);

// The text of the error box for a save that failed with `errorMessage`.
QString saveFailureText(const TextTable& texts, const QString& errorMessage);

// Element texts written in place of what the dialog's form gives, for a file that must hold
// values the dialog cannot write (a configuration restored from an image): name, text.
using ParGenElementTexts = QVector<std::pair<QString, QString>>;

// The whole file: root General_Parameter with its 33 elements, then the version comment;
// raw UTF-8 without declaration or indentation.
QByteArray parGenBytes(const GeneralParameters& values, const ParGenElementTexts& asHeld = {});

// Replaces ParGen.xml atomically. With `keepBrokenFileFirst` an existing file is kept as
// ParGen.xml.bad in the same step. Throws FileError when anything fails; the old file is then
// left as it was.
void writeParGen(const GeneralParameters& values, const QString& path, bool keepBrokenFileFirst = false);

} // namespace zz
