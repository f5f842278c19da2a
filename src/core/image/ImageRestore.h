#pragma once

#include "core/params/GeneralParameters.h"
#include "core/params/ParGenFile.h"
#include "core/tables/EnabledFunctions.h"
#include "core/tables/TranslateTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace zz {
class TextTable;
}

namespace zz::image {

// The configuration files from which Compose_Image gives back an image, as their dialogs read
// them. Values only a hand-edited file gives are kept as the image holds them, so that the
// device's configuration comes back whole: a Data Type cell then holds the code itself, and
// `parGenAsHeld` the ParGen.xml elements the dialog's form cannot write.
struct RestoredConfiguration {
    std::optional<GeneralParameters> parameters;  // ParGen.xml, only when the image shows one was read
    ParGenElementTexts parGenAsHeld;              // stop bits outside the list, a negative idle time
    std::optional<EnabledFunctionList> functions; // EnableFunctions.xml, only when a function is off
    QVector<TranslateRow> rows;                   // var.xml, Table_Row_Count rows
    // What the image does not hold and so took the dialogs' defaults: "FILE: ELEMENT = VALUE".
    QStringList defaultsTaken;
};

struct RestoreAnalysis {
    std::optional<RestoredConfiguration> configuration; // set exactly when `refusals` is empty
    // Why no configuration composes these bytes, one reason a line.
    QStringList refusals;
};

// Works out the configuration files of an image (18432 bytes); nothing is written.
RestoreAnalysis analyseForRestore(const QByteArray& image);

// The values of a restored configuration that its dialogs refuse, as `check` names them
// ("FILE: message", messages from `texts`), and the stop bits that the dialog's list cannot show.
// The engineer must see what the device really holds.
QStringList refusedValues(const RestoredConfiguration& configuration, const TextTable& texts);

// The three file names a restore may write or remove, in the order it handles them.
QStringList restoredFileNames();

// The files among restoredFileNames() that already exist in `configDir`.
QStringList existingRestoredFiles(const QString& configDir);

// Writes the files into `configDir` (created when missing) as their dialogs write them and
// removes the file of the three that the image shows was not read, so that composing the
// folder gives the image back. All of it happens or none: throws FileError when anything
// fails, the folder's files then being as before.
void writeRestoredConfiguration(const RestoredConfiguration& configuration, const QString& configDir);

} // namespace zz::image
