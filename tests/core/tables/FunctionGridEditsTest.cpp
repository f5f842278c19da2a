/*
 * Tests the grid edits on the enabled-functions list: copying a block as tab-separated text,
 * pasting text into the grid, and clearing cells. Rows in cells and blocks count from 1, while
 * list positions start at 0. The label column is never written. A paste is either applied in full
 * or refused with a message, leaving the list as it was.
 */
#include "core/tables/FunctionGridEdits.h"

#include "core/lang/TextTable.h"

#include <gtest/gtest.h>

namespace zz {
namespace {

class FunctionGridEditsTest : public ::testing::Test {
protected:
    TextTable texts;
    EnabledFunctionList list;

    // Rows 1 to 3 get texts that need quoting (a tab, quotes, a line break) or that have blanks at
    // both ends, so copying and pasting must keep them exactly.
    void SetUp() override {
        texts.LoadDefaultTexts();
        list.at(0) = {QStringLiteral("N"), QStringLiteral("coils")};
        list.at(1) = {QStringLiteral("Y"), QStringLiteral("tab\there \"quoted\"\nnext line")};
        list.at(2) = {QStringLiteral("N"), QStringLiteral(" blanks ")};
    }

    // With no selection the text pastes as a block from the given cell; the tests pass a selection
    // only with a single value, which then fills each selected cell.
    FunctionPasteOutcome paste(const QString& text, FunctionCell at, QVector<FunctionCell> selected = {}) {
        return pasteIntoFunctions(list, text, at, selected, texts);
    }
};

QString flagsOf(const EnabledFunctionList& list) {
    QString flags;
    for (int position = 0; position < kFunctionCount; ++position)
        flags += list.at(position).enabled;
    return flags;
}

TEST_F(FunctionGridEditsTest, ABlockCopiedPastesBackIntoTheSameState) {
    const FunctionBlock block{1, 3, ColFunction, ColFunctionMnemonic};
    // Label texts are copied too, fields holding a tab, quote or line break are quoted with inner
    // quotes doubled, and every row ends with a line break.
    const QString copied = functionBlockAsTabSeparated(list, block, texts);
    EXPECT_EQ(copied,
              QStringLiteral("Function 1 / Read Coil Status\tN\tcoils\n"
                             "Function 2 / Read Input Status\tY\t\"tab\there \"\"quoted\"\"\nnext line\"\n"
                             "Function 3 / Read Holding Register\tN\t blanks \n"));

    EnabledFunctionList cleared;
    // Clearing Enable cells sets them to "N", so the paste must restore row 2's "Y".
    clearFunctionCells(cleared, {{1, ColEnable}, {2, ColEnable}, {3, ColEnable}});
    // Pasting from the label column skips the copied labels and writes Enable and mnemonic back.
    const FunctionPasteOutcome outcome = pasteIntoFunctions(cleared, copied, {1, ColFunction}, {}, texts);
    ASSERT_FALSE(outcome.refusal);
    EXPECT_TRUE(outcome.covered);
    EXPECT_EQ(outcome.list, list);
    EXPECT_EQ(outcome.block, block);
}

TEST_F(FunctionGridEditsTest, TheLabelsAreNeverWrittenNorCleared) {
    // "anything" lands on the label and is dropped, and clearing label cells changes nothing.
    const FunctionPasteOutcome outcome = paste(QStringLiteral("anything\tY\tnew"), {3, ColFunction});
    EXPECT_EQ(outcome.list.at(2), (FunctionEntry{QStringLiteral("Y"), QStringLiteral("new")}));
    EnabledFunctionList after = list;
    clearFunctionCells(after, {{1, ColFunction}, {2, ColFunction}});
    EXPECT_EQ(after, list);
}

TEST_F(FunctionGridEditsTest, PastedEnableTextsAreOnOrOffInEveryUsualSpelling) {
    const struct {
        const char* field;
        const char* enabled;
    } cases[] = {{"Y", "Y"},     {"y", "Y"},     {" y ", "Y"},  {"1", "Y"},  {"yes", "Y"},
                 {"YES", "Y"},   {"true", "Y"},  {"TRUE", "Y"}, {"x", "Y"},  {"X", "Y"},
                 {"N", "N"},     {"n", "N"},     {"0", "N"},    {"no", "N"}, {"No", "N"},
                 {"false", "N"}, {"FALSE", "N"}, {"", "N"},     {"  ", "N"}};
    // Spellings are trimmed and compared without regard to case.
    for (const auto& c : cases)
        EXPECT_EQ(enabledFromText(QString::fromUtf8(c.field)), QString::fromUtf8(c.enabled)) << c.field;
    // Anything else, including "on", "off" and "01", yields no value.
    for (const char* other : {"YY", "2", "on", "off", "ja", "-", "yes please", "01"})
        EXPECT_FALSE(enabledFromText(QString::fromUtf8(other))) << other;
}

TEST_F(FunctionGridEditsTest, AnEnableValueThatIsNeitherOnNorOffRefusesThePasteNamingRowAndValue) {
    // The refusal names the grid row of the bad line: the paste starts at row 1, so the second
    // line is row 2.
    const FunctionPasteOutcome block = paste(QStringLiteral("yes\tfirst\nmaybe\tsecond"), {1, ColEnable});
    EXPECT_EQ(block.refusal,
              QStringLiteral("Row 2: \"maybe\" is neither on (Y, 1, yes, true, x) nor off (N, 0, "
                             "no, false, empty) for Enable, so nothing is pasted."));
    EXPECT_EQ(block.list, list);
    const FunctionPasteOutcome fill =
        paste(QStringLiteral("on"), {4, ColEnable}, {{4, ColEnable}, {5, ColEnable}});
    ASSERT_TRUE(fill.refusal);
    EXPECT_TRUE(fill.refusal->startsWith(QStringLiteral("Row 4: \"on\"")));
    EXPECT_EQ(fill.list, list);
    // The spellings of on and off are taken as meant.
    const FunctionPasteOutcome taken = paste(QStringLiteral("1\ntrue\nx\n0\nno\n"), {1, ColEnable});
    ASSERT_FALSE(taken.refusal);
    // The trailing line break adds no sixth row, so rows 1 to 5 become Y, Y, Y, N and N.
    EXPECT_EQ(flagsOf(taken.list), QStringLiteral("YYYNNYYYYYY"));
}

TEST_F(FunctionGridEditsTest, OneValueFillsEverySelectedCellThatCanChange) {
    const QVector<FunctionCell> selected = {
        {4, ColFunction}, {4, ColEnable}, {5, ColEnable}, {5, ColFunctionMnemonic}};
    // The label cell is skipped, both Enable cells become "N", and the mnemonic cell takes "N" as
    // plain text; row 4's mnemonic was not selected and stays empty.
    const FunctionPasteOutcome outcome = paste(QStringLiteral("N\n"), {4, ColFunction}, selected);
    ASSERT_FALSE(outcome.refusal);
    EXPECT_EQ(flagsOf(outcome.list), QStringLiteral("NYNNNYYYYYY"));
    EXPECT_EQ(outcome.list.at(4).mnemonic, QStringLiteral("N"));
    EXPECT_EQ(outcome.list.at(3).mnemonic, QString());
    // The returned block spans the rows and columns of the selection.
    EXPECT_EQ(outcome.block, (FunctionBlock{4, 5, ColFunction, ColFunctionMnemonic}));
    // One cell selected: the value goes only there.
    EXPECT_EQ(flagsOf(paste(QStringLiteral("N"), {6, ColEnable}, {{6, ColEnable}}).list),
              QStringLiteral("NYNYYNYYYYY"));
}

TEST_F(FunctionGridEditsTest, RowsOrFieldsBeyondTheGridAreRefusedAndNothingIsTaken) {
    // Row 10 leaves room for only two rows, so three are refused outright.
    const FunctionPasteOutcome tooMany = paste(QStringLiteral("Y\nY\nY\n"), {10, ColEnable});
    EXPECT_EQ(tooMany.refusal,
              QStringLiteral("3 rows are more than the table holds (2), so nothing is taken."));
    EXPECT_EQ(tooMany.list, list);

    // A translate-table block pasted here by mistake is not cut down to its first fields.
    const FunctionPasteOutcome wide = paste(QStringLiteral("Y\tpump\nN\tvalve\textra"), {10, ColEnable});
    // Starting at Enable, the second line's three fields reach one column past the grid, which
    // counts as four fields once the label column is included.
    EXPECT_EQ(wide.refusal, QStringLiteral("Row 11 has 4 fields; a row of this grid has 3."));
    EXPECT_EQ(wide.list, list);

    // Starting on the label column, all three fields fit, and the "x" meant for the label is
    // dropped.
    const FunctionPasteOutcome fits = paste(QStringLiteral("x\tY\tpump"), {11, ColFunction});
    ASSERT_FALSE(fits.refusal);
    EXPECT_EQ(fits.list.at(10).mnemonic, QStringLiteral("pump"));
    EXPECT_EQ(fits.block, (FunctionBlock{11, 11, ColFunction, ColFunctionMnemonic}));
}

TEST_F(FunctionGridEditsTest, AMnemonicTheFileCannotHoldRefusesThePasteAsAWhole) {
    // A control character, a noncharacter and a lone surrogate each refuse the whole paste, in a
    // block or a fill, naming the first row that holds one.
    for (const QString& bad : {QStringLiteral("a\x01"), QString(QChar(0xFFFE)), QString(QChar(0xD800))}) {
        const FunctionPasteOutcome block = paste(QStringLiteral("Y\tgood\nY\t") + bad, {1, ColEnable});
        EXPECT_EQ(
            block.refusal,
            QStringLiteral("Row 2, Mnemonic: the text holds a character that the table file cannot hold."));
        EXPECT_EQ(block.list, list);
        const FunctionPasteOutcome fill =
            paste(bad, {1, ColFunctionMnemonic}, {{1, ColFunctionMnemonic}, {2, ColFunctionMnemonic}});
        EXPECT_EQ(
            fill.refusal,
            QStringLiteral("Row 1, Mnemonic: the text holds a character that the table file cannot hold."));
        EXPECT_EQ(fill.list, list);
    }
    // Tab, line breaks and non-ASCII are saved as they are.
    EXPECT_FALSE(characterRefusal(QStringLiteral("a\tb\r\nc ¶ é"), 1, ColFunctionMnemonic, texts));
}

TEST_F(FunctionGridEditsTest, TextWithAnOpenQuoteIsTakenLiterally) {
    // The quote is never closed, so it stays part of the text, and the line break still ends the
    // row.
    const FunctionPasteOutcome outcome = paste(QStringLiteral("Y\t\"open\nN\tx"), {1, ColEnable});
    EXPECT_EQ(outcome.list.at(0).mnemonic, QStringLiteral("\"open"));
    EXPECT_EQ(outcome.list.at(1).mnemonic, QStringLiteral("x"));
    // Empty text covers no cell.
    EXPECT_FALSE(paste(QString(), {1, ColEnable}).covered);
}

TEST_F(FunctionGridEditsTest, ClearingUnticksAndEmptiesTheMnemonic) {
    // Row 12 lies past the grid and is ignored.
    clearFunctionCells(list, {{2, ColEnable}, {2, ColFunctionMnemonic}, {12, ColEnable}});
    EXPECT_EQ(list.at(1), (FunctionEntry{QStringLiteral("N"), QString()}));
    EXPECT_EQ(list.at(0).mnemonic, QStringLiteral("coils"));
}

} // namespace
} // namespace zz
