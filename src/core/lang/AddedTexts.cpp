/*
 * Returns the texts added beside the built-in table, each an added:: key with its English wording.
 * Callers fill %1, %2 and the other placeholders with QString::arg. Several wordings end in a
 * blank, so text appended directly after them stays separated.
 */
#include "core/lang/AddedTexts.h"

#include "core/lang/TextTable.h"

namespace zz {

// Kept beside the built-in table so that a translator finds every entry in one place.
const std::vector<AddedText>& addedTexts() {
    // Built once on the first call (function-local static initialisation is thread-safe since
    // C++11), and every later call returns the same vector. Because QString::arg fills the
    // lowest-numbered placeholder first, wherever it stands, callers pass arguments in number
    // order. So AnalysisOverlap, which reads %3, %5, %6 and then %4, still takes its arguments %1
    // to %6 in turn, and ImportReplaceOrAppend starts its text with %3 yet takes %1 first.
    static const std::vector<AddedText> texts = {
        {added::SettingsNotWellFormed,
         u"The settings file could not be read, so the default settings are used. It will be kept with the "
         u"suffix .bad when the settings are saved. "},
        {added::SettingsNotSaved, u"The settings could not be saved. "},
        {added::LanguageFileUnreadable,
         u"The language file could not be read, so the English texts are used. "},
        {added::FileUnreadableReplacedOnSave, u"The file could not be read, so nothing is taken from it and "
                                              u"the defaults are shown. Saving replaces "
                                              u"it. "},
        {added::ParGenFieldCannotBeHeld,
         u"%1: the text holds a character that the communication parameters file cannot hold."},
        {added::FunctionRowWrongFieldCount, u"Row %1 has %2 fields; a row of this grid has %3."},
        {added::SettingsUnreadable,
         u"The settings file could not be read, so the default settings are used. They replace it when the "
         u"settings are saved. "},
        {added::TranslateTableFlagUnreadable,
         u"The Translate Table step stays unavailable because the parameter file could not be read. "},
        {added::DeviceNotUpdated,
         u"The configuration image could not be written, so the device was not updated. "},
        {added::NameReservedByWindows, u"The name %1 is reserved by Windows."},
        {added::NameBeginsWithDot,
         u"A name cannot begin with a dot: on Linux such a folder is hidden and could not be opened again."},
        {added::NameHoldsCharacter, u"A name cannot hold the character %1."},
        {added::NameEndsWithDotOrBlank, u"A name cannot end with a dot or a blank."},
        {added::ParGenNotWellFormed,
         u"The communication parameters file could not be read, so the default values are shown. It will be "
         u"kept with the suffix .bad when the parameters are saved. "},
        {added::ParGenUnreadable,
         u"The communication parameters file could not be read, so the default values are shown. "},
        {added::ParGenNotSaved, u"The communication parameters could not be saved. "},
        {added::ParGenRootNotFirst, u"The communication parameters file does not begin with its parameter "
                                    u"element, so the default values "
                                    u"are shown, while the device would be sent the values the file holds. "
                                    u"It will be kept with the suffix "
                                    u".bad when the parameters are saved. "},
        {added::CheckParGenRootNotFirst, u"does not begin with its parameter element, so the dialog shows "
                                         u"the defaults; the values the device "
                                         u"would be sent are checked below"},
        {added::TableTooManyRows, u"%1 rows are more than the table holds (%2), so nothing is taken."},
        {added::CsvRowWithoutKey,
         u"Row %1 has an empty Slave ID TCP, which would end the table there, yet rows "
         u"follow it, so nothing is taken."},
        {added::CellCharacterNotSaved,
         u"Row %1, %2: the text holds a character that the table file cannot hold."},
        {added::CsvWrongFieldCount, u"Row %1 has %2 fields; a table row has 7."},
        {added::CsvQuoteNotClosed, u"A quoted field is not closed before the end of the file."},
        {added::InsertLosesLastRow,
         u"Row 2000 holds data, which is lost when a row is inserted. Insert the row anyway?"},
        {added::RowsNotSaved, u"The table ends at Row %1, whose Slave ID TCP is empty, so %2 row(s) holding "
                              u"data from there on will "
                              u"not be saved. Save anyway?"},
        {added::TooManyRows, u"The file %1 holds %2 rows; only the first %3 are shown. The others will not "
                             u"be kept if the table is "
                             u"saved; the file as it is now is then kept with the suffix .bad."},
        {added::RowLacksAttribute,
         u"Row %1 of the file %2 has no attribute %3, so it and the rows after it are not loaded. Saving "
         u"replaces them with what is shown; the file as it is now is then kept with the suffix .bad."},
        {added::CheckRowLacksAttribute, u"Row %1 has no attribute %2"},
        {added::CheckTooManyRows, u"holds %1 rows; only the first %2 are used"},
        {added::CheckRowsBeyondTable,
         u"the table ends at Row %1, whose Slave ID TCP is empty, yet %2 row(s) from there on hold data"},
        {added::RootNotFirst,
         u"The file %1 does not begin with the element that holds its rows, so none of them are read. Saving "
         u"replaces them with what is shown; the file as it is now is then kept with the suffix .bad."},
        {added::CheckRootNotFirst,
         u"does not begin with the element that holds its rows, so none of them are used"},
        {added::TableFileUnreadable, u"The table file could not be read, so nothing is taken from it and the "
                                     u"table shows its defaults. It "
                                     u"will be kept with the suffix .bad when the table is saved. "},
        {added::BankFileCaption, u"Start from a &bank file (optional)"},
        {added::BankFileBrowse, u"B&rowse..."},
        {added::BankFileChooserCaption, u"Choose the bank file to start from"},
        {added::BankFileChooserFilter, u"Bank files (*.bin);;All files (*)"},
        {added::BankFileUnreadable, u"The bank file %1 could not be read, so no configuration was created:"},
        {added::BankFileRefused, u"No configuration can be made from the bank file %1, so none was created:"},
        {added::RestoredFilesNotWritten,
         u"The files of the new configuration could not be written, so it was not created:"},
        {added::RestoredDefaultsTaken,
         u"The bank file does not hold these values, so the new configuration has the defaults:"},
        {added::NoWayToPing,
         u"This computer allows no way to send a ping (no ICMP socket and no ping program), so the device "
         u"cannot be checked. "},
        {added::UpdaterMissing, u"The update program was not found: "},
        {added::UpdaterNotStarted, u"The update program could not be started: "},
        {added::UpdateProgressCaption, u"Updating the device"},
        {added::UpdateProgressLabel, u"The update program is running... %1 s"},
        {added::JobFileNotSaved, u"The update job file could not be saved, so the update was not started. "},
        {added::ButtonYes, u"&Yes"},
        {added::ButtonNo, u"&No"},
        {added::ButtonOk, u"OK"},
        {added::AnalysisOverlap, u"Rows %1 and %2 both claim %3 addresses %5 to %6 of Slave ID TCP %4"},
        {added::AnalysisTcpOverflow, u"Row %1: the TCP block runs past address 65535 (to %2)"},
        {added::AnalysisSerialOverflow, u"Row %1: the serial block runs past address 65535 (to %2)"},
        {added::AnalysisFunctionDisabled,
         u"Row %1: %2 is read with function %3, which is switched off in Enabled Functions"},
        {added::AnalysisUnusedTable,
         u"The operation mode is Routing, so the %1 row(s) of the translate table are not used"},
        {added::AnalysisEmptyTable, u"The operation mode is NAT, yet the translate table has no row"},
        {added::AnalysisRowsNeedFunction,
         u"%1 row(s) of the translate table need this function, which is switched off"},
        {added::AnalysisUpdateProblems, u"The configuration has these problems:"},
        {added::AnalysisMoreLines, u"and %1 more"},
        {added::AnalysisWriteAnyway, u"Write the image anyway?"},
        {added::GridCopy, u"Copy"},
        {added::GridCut, u"Cut"},
        {added::GridPaste, u"Paste"},
        {added::GridClear, u"Clear"},
        {added::GridUndo, u"Undo"},
        {added::GridRedo, u"Redo"},
        {added::GridImportCsv, u"Import CSV..."},
        {added::GridExportCsv, u"Export CSV..."},
        {added::DeleteRowsQuestion, u"Are you sure to delete the %1 selected rows?"},
        {added::InsertLosesRows,
         u"%1 of the last rows hold data, which is lost when %2 rows are inserted. Insert the rows anyway?"},
        {added::FindingsCount, u"%1 finding(s) in the table"},
        {added::FindingsGoToNext, u"Go to the next finding (F8); Shift+F8 goes back"},
        {added::ActionStoppedByError, u"The action was stopped by an unexpected error: %1"},
        {added::UpdaterStillRunning,
         u"The previous update is still running. Nothing was started; try again once it has ended."},
        {added::UpdaterEndedAfter, u"The update program ended after %1 s."},
        {added::FirmwareFileMissing,
         u"The firmware file does not exist, so nothing was written or started: "},
        {added::PingChecking, u"Checking the device..."},
        {added::CsvMoreRowsThanTheTable,
         u"The file holds more rows than the table holds (%1), so nothing is taken."},
        {added::CsvNoDataRow, u"The file holds no row of the table, so nothing is taken."},
        {added::CsvNotUtf8, u"Line %1 is not UTF-8 text, so nothing is taken. Save the file as UTF-8, or as "
                            u"Unicode text (UTF-16 with a byte-order mark), and import it again."},
        {added::ImportReplaceOrAppend,
         u"Replace the %3 row(s) of the table with the %2 row(s) of %1, or append them after row %4?"},
        {added::ButtonReplace, u"&Replace"},
        {added::ButtonAppend, u"&Append"},
        {added::ButtonCancel, u"Cancel"},
        {added::ImportAppendTooMany, u"Appending the %1 row(s) of %2 after row %3 would end at row %4, past "
                                     u"the last row of the table (2000), so nothing is taken."},
        {added::PastedEnableNotUnderstood,
         u"Row %1: \"%2\" is neither on (Y, 1, yes, true, x) nor off (N, 0, no, false, empty) for Enable, so "
         u"nothing is pasted."},
        {added::AnalysisRowsCutOff, u"%2 row(s) holding data from row %1 on will not be saved, because the "
                                    u"Slave ID TCP of row %1 is empty"},
        {added::FindingsPosition, u"Finding %1 of %2"},
        {added::WarningPrefix, u"Warning: "},
        {added::RestoredStopBitsOutsideList,
         u"StopBit_RS485 is %1, which the Stop Bits list cannot show; saving "
         u"Set Communication would write it as no selection (-1)"},
        {added::RestoredValuesRefused,
         u"The bank file holds values that the dialogs refuse. The new configuration keeps them, so that it "
         u"gives the same image; correct them before the next update:"},
        {added::ReportTitle, u"Commissioning report"},
        {added::ReportImageChecksum, u"Image checksum"},
        {added::ReportDateTime, u"Date and time"},
        {added::ReportTarget, u"Target"},
        {added::ReportSummary,
         u"%1 of %2 rows passed, %3 failed, %4 not checked; %5 of %6 further checks passed"},
        {added::ReportFailures, u"Failures"},
        {added::ReportRows, u"Rows"},
        {added::ReportFurtherChecks, u"Edges and switched-off functions"},
        {added::ReportReadableRanges, u"Readable ranges per unit and data type"},
        {added::ReportBudget, u"Timing budget"},
        {added::TargetSimulator, u"Simulator at %1"},
        {added::TargetDevice, u"Converter at %1"},
        {added::ColumnVerdict, u"Verdict"},
        {added::ColumnMs, u"ms"},
        {added::ColumnFirstValues, u"First values"},
        {added::ColumnReason, u"Reason"},
        {added::ColumnCheck, u"Check"},
        {added::VerdictPassed, u"Passed"},
        {added::VerdictFailed, u"Failed"},
        {added::VerdictNotChecked, u"Not checked"},
        {added::ExceptionIllegalFunction, u"illegal function"},
        {added::ExceptionIllegalDataAddress, u"illegal data address"},
        {added::ExceptionGatewayPathUnavailable, u"gateway path unavailable"},
        {added::ExceptionGatewayTargetFailed, u"gateway target device failed to respond"},
        {added::ExceptionFromConverter, u"exception %1 (%2) from the converter"},
        {added::ExceptionFromSlave, u"exception %1 (%2) from the serial slave"},
        {added::EdgeBeforeStart, u"One point before the block"},
        {added::EdgePastEnd, u"One point past the block"},
        {added::EdgeFunctionOff, u"Switched-off function %1"},
        {added::ReasonValueDiffers, u"TCP address %1 reads %2, but RTU slave %4 holds %3 at address %5"},
        {added::ReasonServedByRow,
         u"Addresses %1 to %2 are answered by the mapping of row %3, which holds them first"},
        {added::ReasonNoAnswer, u"No answer within %1 ms"},
        {added::ReasonWrongLength, u"The answer holds %1 values; %2 were asked for"},
        {added::ReasonSlaveSilent, u"Not checked: RTU slave %1 did not answer"},
        {added::ReasonAllSilent, u"No RTU slave answered. Likely causes: the serial speed, parity or stop "
                                 u"bits differ from the slaves' settings; the A and B wires are swapped; the "
                                 u"slaves have other addresses than the table names"},
        {added::ReasonOutsideTable, u"The converter answers outside the table"},
        {added::ReasonFunctionLetThrough, u"Function %1 is switched off, yet the converter let it through"},
        {added::ReasonWritePathNotVerified, u"Write path not verified"},
        {added::HintOffByOne,
         u"The TCP and serial start addresses differ by 1: a likely slip between 0- and 1-based addresses"},
        {added::ReportBudgetLine,
         u"Bus time to read every row once: %1 ms estimated (%2 requests, %3); %4 ms measured"},
    };
    // The reference stays valid for the whole program, so callers may keep it.
    return texts;
}

} // namespace zz
