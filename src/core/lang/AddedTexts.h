#pragma once

// Messages the program adds for the cases it handles beyond the classic behaviour. They take
// the reserved indices from 612 upward, are English when built in and translatable like any
// other entry. Each subsystem owns a block of ten.
namespace zz::added {

// 612-619: files that cannot be read or saved, and values or pastes they cannot take
inline constexpr int SettingsNotWellFormed = 612;
inline constexpr int SettingsNotSaved = 613;
inline constexpr int LanguageFileUnreadable = 614;
inline constexpr int SettingsUnreadable = 615;
inline constexpr int FileUnreadableReplacedOnSave = 616;
inline constexpr int ParGenFieldCannotBeHeld = 617;    // %1 the field's caption
inline constexpr int FunctionRowWrongFieldCount = 618; // %1 row, %2 its fields, %3 the grid's columns

// 620-629: main window and configurations
inline constexpr int TranslateTableFlagUnreadable = 620;
inline constexpr int DeviceNotUpdated = 621;
// 623-626: why a new configuration name is refused (the second line under text 30)
inline constexpr int NameReservedByWindows = 623; // %1 the reserved name as typed
inline constexpr int NameBeginsWithDot = 624;
inline constexpr int NameHoldsCharacter = 625; // %1 the character
inline constexpr int NameEndsWithDotOrBlank = 626;
// 630-639: communication parameters
inline constexpr int ParGenNotWellFormed = 630;
inline constexpr int ParGenUnreadable = 631;
inline constexpr int ParGenNotSaved = 632;
inline constexpr int ParGenRootNotFirst = 633;
inline constexpr int CheckParGenRootNotFirst = 634;
// 635-639: translate table CSV and editing
inline constexpr int TableTooManyRows = 635;      // %1 rows offered, %2 rows the grid holds
inline constexpr int CsvRowWithoutKey = 636;      // %1 the row with an empty Slave ID TCP
inline constexpr int CellCharacterNotSaved = 637; // %1 row, %2 column header
inline constexpr int CsvWrongFieldCount = 638;    // %1 row, %2 fields on it
inline constexpr int CsvQuoteNotClosed = 639;
// 640-649: translate table and enabled functions
inline constexpr int InsertLosesLastRow = 640;
inline constexpr int RowsNotSaved = 641;           // %1 the row that ends the table, %2 rows lost
inline constexpr int TooManyRows = 642;            // %1 file, %2 rows in it, %3 rows kept
inline constexpr int RowLacksAttribute = 643;      // %1 row, %2 file, %3 attribute
inline constexpr int CheckRowLacksAttribute = 644; // %1 row, %2 attribute
inline constexpr int CheckTooManyRows = 645;       // %1 rows in the file, %2 rows used
inline constexpr int CheckRowsBeyondTable = 646;   // %1 the row that ends the table, %2 rows after it
inline constexpr int RootNotFirst = 647;           // %1 file
inline constexpr int CheckRootNotFirst = 648;
inline constexpr int TableFileUnreadable = 649;
// 650-659: configuration image and bank file
// 650-657: a new configuration started from a bank file
inline constexpr int BankFileCaption = 650; // the field's label
inline constexpr int BankFileBrowse = 651;
inline constexpr int BankFileChooserCaption = 652;
inline constexpr int BankFileChooserFilter = 653;
inline constexpr int BankFileUnreadable = 654;      // %1 file; the problem follows on the next line
inline constexpr int BankFileRefused = 655;         // %1 file; the reasons follow, one a line
inline constexpr int RestoredFilesNotWritten = 656; // the file and the problem follow
inline constexpr int RestoredDefaultsTaken = 657;   // the values follow, one a line
// 660-669: device update
inline constexpr int NoWayToPing = 660;
inline constexpr int UpdaterMissing = 661;
inline constexpr int UpdaterNotStarted = 662;
inline constexpr int UpdateProgressCaption = 663;
inline constexpr int UpdateProgressLabel = 664; // %1: whole seconds since the start
inline constexpr int JobFileNotSaved = 665;
inline constexpr int UpdaterStillRunning = 666;
inline constexpr int UpdaterEndedAfter = 667;   // %1: whole seconds from its start
inline constexpr int FirmwareFileMissing = 668; // followed by the file
inline constexpr int PingChecking = 669;

// 627-629: message-box buttons
inline constexpr int ButtonYes = 627;
inline constexpr int ButtonNo = 628;
inline constexpr int ButtonOk = 629;
// 670-679, 690-694: consistency analysis of a configuration
inline constexpr int AnalysisOverlap = 670;        // %1, %2 rows, %3 data type, %4 Slave ID TCP, %5-%6 range
inline constexpr int AnalysisTcpOverflow = 671;    // %1 row, %2 last address
inline constexpr int AnalysisSerialOverflow = 672; // %1 row, %2 last address
inline constexpr int AnalysisFunctionDisabled = 673; // %1 row, %2 data type, %3 function code
inline constexpr int AnalysisUnusedTable = 674;      // %1 rows
inline constexpr int AnalysisEmptyTable = 675;
inline constexpr int AnalysisRowsNeedFunction = 676; // %1 rows
inline constexpr int AnalysisUpdateProblems = 677;
inline constexpr int AnalysisMoreLines = 678; // %1 lines not listed
inline constexpr int AnalysisWriteAnyway = 679;
// 680-689: editing the translate table grid
inline constexpr int GridCopy = 680;
inline constexpr int GridCut = 681;
inline constexpr int GridPaste = 682;
inline constexpr int GridClear = 683;
inline constexpr int GridUndo = 684;
inline constexpr int GridRedo = 685;
inline constexpr int GridImportCsv = 686;
inline constexpr int GridExportCsv = 687;
inline constexpr int DeleteRowsQuestion = 688; // %1 rows selected
inline constexpr int InsertLosesRows = 689;    // %1 rows holding data that fall off, %2 rows inserted
inline constexpr int FindingsCount = 690;      // %1 findings that mark cells of the translate table
inline constexpr int FindingsGoToNext = 691;   // tooltip of that count
// 692-699: the program as a whole
inline constexpr int ActionStoppedByError = 692; // %1 what the error said

// 700-729: saving, reading and importing files safely
inline constexpr int CsvMoreRowsThanTheTable = 700; // %1 rows the table holds
inline constexpr int CsvNoDataRow = 701;
inline constexpr int CsvNotUtf8 = 702; // %1 the line where the text stops being valid

// 730-759: questions and refusals of the grids and dialogs
// The CSV import into a table that holds rows: %1 file, %2 its rows, %3 rows of the table that
// hold data, %4 the last of them.
inline constexpr int ImportReplaceOrAppend = 730;
inline constexpr int ButtonReplace = 731;
inline constexpr int ButtonAppend = 732;
inline constexpr int ButtonCancel = 733;
inline constexpr int ImportAppendTooMany = 734;         // %1 rows of the file, %2 file, %3 last row, %4 end
inline constexpr int PastedEnableNotUnderstood = 735;   // %1 row, %2 the pasted value
inline constexpr int AnalysisRowsCutOff = 736;          // %1 the row that ends the table, %2 rows lost
inline constexpr int FindingsPosition = 737;            // %1 the finding shown, %2 all of them
inline constexpr int WarningPrefix = 738;               // before a warning in a list of problems
inline constexpr int RestoredValuesRefused = 739;       // the values follow, one a line
inline constexpr int RestoredStopBitsOutsideList = 740; // %1 the StopBit_RS485 the image holds
// 760-799: commissioning check and report (800-859: the commissioning window)
inline constexpr int ReportTitle = 760;
inline constexpr int ReportImageChecksum = 761;
inline constexpr int ReportDateTime = 762;
inline constexpr int ReportTarget = 763;
inline constexpr int ReportSummary =
    764; // %1-%4 rows: passed, in all, failed, not checked; %5-%6 further checks: passed, in all
inline constexpr int ReportFailures = 765;
inline constexpr int ReportRows = 766;
inline constexpr int ReportFurtherChecks = 767;
inline constexpr int ReportReadableRanges = 768;
inline constexpr int ReportBudget = 769;
inline constexpr int TargetSimulator = 770; // %1 address:port
inline constexpr int TargetDevice = 771;    // %1 address:port
inline constexpr int ColumnVerdict = 772;
inline constexpr int ColumnMs = 773;
inline constexpr int ColumnFirstValues = 774;
inline constexpr int ColumnReason = 775;
inline constexpr int ColumnCheck = 776;
inline constexpr int VerdictPassed = 777;
inline constexpr int VerdictFailed = 778;
inline constexpr int VerdictNotChecked = 779;
inline constexpr int ExceptionIllegalFunction = 780;
inline constexpr int ExceptionIllegalDataAddress = 781;
inline constexpr int ExceptionGatewayPathUnavailable = 782;
inline constexpr int ExceptionGatewayTargetFailed = 783;
inline constexpr int ExceptionFromConverter = 784; // %1 code, %2 its name
inline constexpr int ExceptionFromSlave = 785;     // %1 code, %2 its name
inline constexpr int EdgeBeforeStart = 786;
inline constexpr int EdgePastEnd = 787;
inline constexpr int EdgeFunctionOff = 788; // %1 function code
inline constexpr int ReasonValueDiffers =
    789; // %1 address, %2 value read, %3 value held, %4 slave, %5 its address
inline constexpr int ReasonServedByRow = 790; // %1-%2 range, %3 row
inline constexpr int ReasonNoAnswer = 791;    // %1 time-out
inline constexpr int ReasonWrongLength = 792;
inline constexpr int ReasonSlaveSilent = 793; // %1 slave
inline constexpr int ReasonAllSilent = 794;
inline constexpr int ReasonOutsideTable = 795;
inline constexpr int ReasonFunctionLetThrough = 796; // %1 function code
inline constexpr int ReasonWritePathNotVerified = 797;
inline constexpr int HintOffByOne = 798;
inline constexpr int ReportBudgetLine = 799; // %1 estimate, %2 requests, %3 serial format, %4 measured

// 800-859: the commissioning window
inline constexpr int CommissioningStep = 800;
inline constexpr int CommissioningButton = 801;
inline constexpr int CommissioningButtonHint = 802;
inline constexpr int CommissioningCaption = 803;
inline constexpr int CommissioningDescription = 804;
inline constexpr int TargetTitle = 805;
inline constexpr int ChooseSimulator = 806;    // a radio button: marks its Alt letter
inline constexpr int ChooseDevice = 807;       // a radio button: marks its Alt letter
inline constexpr int TargetAddress = 808;      // the label of the address field: marks its Alt letter
inline constexpr int TargetPort = 809;         // the label of the port field: marks its Alt letter
inline constexpr int SimulatorListening = 810; // %1 address:port, %2 the bus's character format
inline constexpr int CheckRun = 811;
inline constexpr int ReportWriting = 812;
inline constexpr int WindowClose = 813;
inline constexpr int ReportExport = 814;
inline constexpr int RowsPage = 815;
inline constexpr int TrafficPage = 816;
inline constexpr int StatisticsPage = 817;
inline constexpr int WriteTestOption = 818;   // a check box: marks its Alt letter
inline constexpr int WriteTestQuestion = 819; // asked before the write test writes to the plant
inline constexpr int ConnectionFailed = 820;  // %1 address:port, %2 why
inline constexpr int ColumnFinding = 821;
inline constexpr int CheckProgress = 822;   // %1 checks done, %2 planned
inline constexpr int OutcomeError = 823;    // %1 what the client said
inline constexpr int BudgetMeasured = 824;  // %1 estimated ms, %2 measured ms
inline constexpr int BudgetEstimated = 825; // %1 estimated ms
inline constexpr int TrafficTime = 826;
inline constexpr int TrafficUnit = 827;
inline constexpr int TrafficFunction = 828;
inline constexpr int TrafficAddress = 829;
inline constexpr int TrafficCount = 830;
inline constexpr int TrafficOutcome = 831;
inline constexpr int TrafficPause = 832;
inline constexpr int TrafficResume = 833;
inline constexpr int FilterAllRows = 834;
inline constexpr int FilterAllOutcomes = 835;
inline constexpr int FilterNotOk = 836;
inline constexpr int TrafficWaiting = 837; // %1 lines held while paused
inline constexpr int StatisticsSlave = 838;
inline constexpr int StatisticsRequests = 839;
inline constexpr int StatisticsAnswers = 840;
inline constexpr int StatisticsExceptions = 841;
inline constexpr int StatisticsTimeouts = 842;
inline constexpr int StatisticsBadFrames = 843;
inline constexpr int StatisticsShortest = 844;
inline constexpr int StatisticsMean = 845;
inline constexpr int StatisticsLongest = 846;
inline constexpr int LiveTitle = 847; // %1 row
inline constexpr int LiveStop = 848;
inline constexpr int TargetAddressInvalid = 849; // %1 the address as typed
inline constexpr int TargetPortInvalid = 850;
inline constexpr int SimulatorNotStarted = 851;          // %1 why
inline constexpr int CheckConfigurationUnreadable = 852; // %1 why
inline constexpr int ReportChooserCaption = 853;
inline constexpr int ReportChooserFilter = 854;
inline constexpr int ReportNotWritten = 855; // %1 why
inline constexpr int OutcomeOk = 856;
inline constexpr int OutcomeException = 857; // %1 code, %2 its name
inline constexpr int OutcomeTimeout = 858;
inline constexpr int OutcomePending = 859;

// 860-879: the commissioning window's Routing ranges and the SCADA's poll list
inline constexpr int RangesLabel = 860; // the label of the ranges field: marks its Alt letter
inline constexpr int RangesHint = 861;
inline constexpr int RangesInvalid = 862; // %1 the item as typed
inline constexpr int RangesNeeded = 863;
inline constexpr int PollListButton = 864; // marks its Alt letter
inline constexpr int PollListRemove = 865; // marks its Alt letter
inline constexpr int PollListNone = 866;
inline constexpr int PollListLoaded = 867;       // %1 file name, %2 requests
inline constexpr int PollListLinesLeftOut = 868; // %1 file name; the lines follow, one each
inline constexpr int PollListUnreadable = 869;   // %1 why
inline constexpr int PollsPage = 870;
inline constexpr int PollChooserCaption = 871;
inline constexpr int PollChooserFilter = 872;
inline constexpr int ColumnCsvLine = 873;
inline constexpr int ReportPollList = 874;
inline constexpr int PollLineNotFourNumbers = 875; // %1 line, %2 its text
inline constexpr int PollUnitOutOfRange = 876;     // %1 line, %2 unit
inline constexpr int PollNotARead = 877;           // %1 line, %2 function
inline constexpr int PollStartOutOfRange = 878;    // %1 line, %2 start
inline constexpr int PollCountDoesNotFit = 879;    // %1 line, %2 count, %3 start

// 880-899: the reasons of the poll list and the write test, and the other exception names
inline constexpr int ReasonPollSpansRows = 880;    // %1-%2 rows
inline constexpr int ReasonPollTooLong = 881;      // %1 points, %2 function, %3 its limit
inline constexpr int ReasonPollNoRow = 882;        // %1 address
inline constexpr int ReasonPollShiftedByOne = 883; // %1 +1 or -1, %2 row
inline constexpr int ReasonWriteVerified = 884;    // %1 value, %2 address
inline constexpr int ReasonWriteChanged = 885;     // %1 value written, %2 address, %3 value read
inline constexpr int ExceptionIllegalDataValue = 886;
inline constexpr int ExceptionServerDeviceFailure = 887;
inline constexpr int ExceptionAcknowledge = 888;
inline constexpr int ExceptionServerDeviceBusy = 889;
inline constexpr int ExceptionMemoryParityError = 890;
inline constexpr int PollListSummary = 891; // %1 passed, %2 in all
inline constexpr int NoteSplitRead = 892;   // %1 points one request reads at most, %2 requests

// Blocks of the additions beyond the classic behaviour:
//   617-619, 622-626  file safety, grid pastes and configuration names
//   627-629           message-box buttons
//   635-639, 680-689  translate table editing and CSV
//   650-659           configuration restored from a bank file
//   666-669, 695-699  desktop windows and the device update
//   670-679, 690-694  consistency analysis of a configuration
// From 700 on, past the classic table:
//   700-729           saving, reading and importing files safely
//   730-759           questions and refusals of the grids and dialogs
//   760-799           the commissioning check and its report
//   800-859           the commissioning window

} // namespace zz::added
