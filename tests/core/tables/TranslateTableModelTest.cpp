/*
 * Checks TranslateTableModel, the item model over the translate table. It is a fixed flat grid of
 * 2000 rows and 8 columns whose column 0 shows read-only row numbers. Edits reach the table
 * unchanged, and the tests check the signals that loading, editing and text changes emit. Load and
 * save run through var.xml in a per-test temporary folder, filled by rowXml and tableXml. Saving
 * after a load that threw or was reported incomplete keeps the earlier bytes as var.xml.bad, while
 * a complete or missing-file load leaves no copy.
 */
#include "core/tables/TranslateTableModel.h"

#include "core/common/Errors.h"
#include "core/lang/TextTable.h"
#include "core/tables/TranslateTableFile.h"
#include "support/TestFiles.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace zz {
namespace {

// Counts the model's change signals and keeps the last dataChanged range.
struct SignalLog {
    // Every connection uses m_context as its context object, so the lambdas, which capture this,
    // are disconnected when the log is destroyed at the end of a test.
    explicit SignalLog(TranslateTableModel& model) {
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context, [this] { ++resets; });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                             // first and last keep only the range of the latest dataChanged;
                             // earlier ranges are overwritten.
                             ++changes;
                             first = topLeft;
                             last = bottomRight;
                         });
        QObject::connect(&model, &QAbstractItemModel::headerDataChanged, &m_context, [this] { ++headers; });
        // Row insertions and removals share one counter.
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context, [this] { ++structural; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context, [this] { ++structural; });
    }
    int resets = 0;
    int changes = 0;
    int headers = 0;
    int structural = 0;
    QModelIndex first;
    QModelIndex last;

private:
    QObject m_context; // ends the connections with the log
};

// Builds one row element whose attributes are derived from n, so every value stays inside the
// ranges the row check accepts for n up to 2000. For n = 3 it gives DATA_TYPE 4, TCP_ADD_DEV 4,
// TCP_ADDRESS 30, RTU_ADD_DEV 4, RTU_ADDRESS 21, N_POINT 4 and MNEMONIC "point 3".
QByteArray rowXml(int n) {
    return QStringLiteral("<row DATA_TYPE=\"%1\" TCP_ADD_DEV=\"%2\" TCP_ADDRESS=\"%3\" RTU_ADD_DEV=\"%4\" "
                          "RTU_ADDRESS=\"%5\" N_POINT=\"%6\" MNEMONIC=\"point %7\"/>")
        .arg(n % 4 + 1)
        .arg(n % 247 + 1)
        .arg(n * 10)
        .arg(n % 200 + 1)
        .arg(n * 7)
        .arg(n % 100 + 1)
        .arg(n)
        .toUtf8();
}

// Wraps rows 1 to rows in the root element; rows = 0 gives an empty root followed by the trailer.
QByteArray tableXml(int rows) {
    QByteArray bytes = "<TCP_TO_RTU>";
    for (int n = 1; n <= rows; ++n)
        bytes += rowXml(n);
    // The comment after the root matches the one a save writes, as the missing-file test's
    // expected bytes show.
    return bytes + "</TCP_TO_RTU><!--SW_VERSION = 1.002-->";
}

class TranslateTableModelTest : public ::testing::Test {
protected:
    // Each test's table file lives in its own temporary folder; badCopy is the name under which a
    // save keeps the earlier file.
    QString path() const { return m_dir.filePath(QStringLiteral("var.xml")); }
    QString badCopy() const { return path() + QStringLiteral(".bad"); }

    QTemporaryDir m_dir;
    TranslateTableModel m_model;
};

TEST_F(TranslateTableModelTest, ShapeFlagsAndHeaders) {
    EXPECT_EQ(m_model.rowCount(), 2000);
    EXPECT_EQ(m_model.columnCount(), 8);
    // The model is flat: an item index has no child rows.
    EXPECT_EQ(m_model.rowCount(m_model.index(0, 0)), 0);
    // Model rows count from 0, while the shown numbers and the table's rows count from 1, so model
    // row 1999 shows "2000".
    EXPECT_EQ(m_model.data(m_model.index(0, ColRowNumber)), QVariant(QStringLiteral("1")));
    EXPECT_EQ(m_model.data(m_model.index(1999, ColRowNumber)), QVariant(QStringLiteral("2000")));
    // Column 0 is not editable, while every field column from data type to mnemonic is.
    EXPECT_FALSE(m_model.flags(m_model.index(5, ColRowNumber)) & Qt::ItemIsEditable);
    for (int column = ColDataType; column <= ColMnemonic; ++column)
        EXPECT_TRUE(m_model.flags(m_model.index(5, column)) & Qt::ItemIsEditable) << column;

    const QString english[] = {QStringLiteral("N\u00b0"),      QStringLiteral("Data Type"),
                               QStringLiteral("Slave ID TCP"), QStringLiteral("Address TCP"),
                               QStringLiteral("Slave ID"),     QStringLiteral("Address"),
                               QStringLiteral("NPoint"),       QStringLiteral("Mnemonic")};
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(m_model.headerData(column, Qt::Horizontal), QVariant(english[column]));

    // The log starts here, so only the caption change is counted. Text 170 is the caption of the
    // Slave ID TCP column, and one headerDataChanged covers the whole change.
    SignalLog log(m_model);
    TextTable texts;
    texts.LoadDefaultTexts();
    texts.set(170, QStringLiteral("Slave TCP"));
    m_model.applyTexts(texts);
    EXPECT_EQ(m_model.headerData(ColSlaveIdTcp, Qt::Horizontal), QVariant(QStringLiteral("Slave TCP")));
    EXPECT_EQ(log.headers, 1);
}

TEST_F(TranslateTableModelTest, EditsAreKeptExactlyAndColumnZeroRefusesThem) {
    SignalLog log(m_model);
    const QModelIndex cell = m_model.index(9, ColMnemonic);
    // Blanks around the text are kept, both in the edit role and in table row 10, which model row
    // 9 maps to. One dataChanged names the edited cell.
    EXPECT_TRUE(m_model.setData(cell, QStringLiteral("  tank 1  ")));
    EXPECT_EQ(m_model.data(cell, Qt::EditRole), QVariant(QStringLiteral("  tank 1  ")));
    EXPECT_EQ(m_model.table().cell(10, ColMnemonic), QStringLiteral("  tank 1  "));
    EXPECT_EQ(log.changes, 1);
    EXPECT_EQ(log.first, cell);

    // setData does not validate: any text is stored in the data type column, and checking is left
    // to a separate call such as Controllo_dati.
    EXPECT_TRUE(m_model.setData(m_model.index(9, ColDataType), QStringLiteral("anything typed")));
    EXPECT_EQ(m_model.table().cell(10, ColDataType), QStringLiteral("anything typed"));

    // Editing column 0 is refused, and the shown number stays the computed "10".
    EXPECT_FALSE(m_model.setData(m_model.index(9, ColRowNumber), QStringLiteral("7")));
    EXPECT_EQ(m_model.data(m_model.index(9, ColRowNumber)), QVariant(QStringLiteral("10")));
}

TEST_F(TranslateTableModelTest, LoadingResetsTheModelOnceAndReplacesEarlierRows) {
    // This edit of row 1500 must vanish on load, showing that the whole grid is replaced, not just
    // the loaded rows overwritten.
    m_model.setData(m_model.index(1500, ColMnemonic), QStringLiteral("edit of an earlier showing"));
    test::writeFile(path(), tableXml(3));
    SignalLog log(m_model);
    // Loading emits a single modelReset and no dataChanged, although it replaces every row.
    const TableLoadReport report = m_model.loadFile(path());
    EXPECT_TRUE(report.complete());
    EXPECT_EQ(log.resets, 1);
    EXPECT_EQ(log.changes, 0);
    EXPECT_EQ(m_model.table().length(), 3);
    // Model row 1500 is table row 1501, beyond the three loaded rows, so it reads empty.
    EXPECT_EQ(m_model.data(m_model.index(1500, ColMnemonic)), QVariant(QString()));
    EXPECT_EQ(m_model.data(m_model.index(2, ColMnemonic)), QVariant(QStringLiteral("point 3")));
}

TEST_F(TranslateTableModelTest, MissingFileGivesAnEmptyGridAndSavingCreatesTheFile) {
    // path() does not exist yet; a missing file loads as complete and clears the stale edit.
    m_model.setData(m_model.index(0, ColMnemonic), QStringLiteral("stale"));
    EXPECT_TRUE(m_model.loadFile(path()).complete());
    EXPECT_FALSE(m_model.table().row(1).holdsData());
    // An empty grid saves as an empty root element with the trailing comment, and no .bad copy is
    // made since there was no earlier file.
    m_model.saveFile(path());
    EXPECT_EQ(test::readFile(path()), QByteArray("<TCP_TO_RTU/><!--SW_VERSION = 1.002-->"));
    EXPECT_FALSE(QFileInfo::exists(badCopy()));
}

TEST_F(TranslateTableModelTest, MalformedFileLeavesAnEmptyGridAndIsKeptAsBadWhenSaved) {
    // A good load comes first, so an empty grid afterwards must come from the failed load, not
    // from a fresh model.
    test::writeFile(path(), tableXml(3));
    m_model.loadFile(path());
    const QByteArray broken = "<TCP_TO_RTU><row DATA_TYPE=\"1\"";
    test::writeFile(path(), broken);
    // A truncated document throws XmlParseError and still leaves the grid empty rather than
    // holding the earlier three rows.
    EXPECT_THROW(m_model.loadFile(path()), XmlParseError);
    EXPECT_EQ(m_model.table().length(), 0);
    EXPECT_FALSE(m_model.table().row(1).holdsData());

    m_model.setData(m_model.index(0, ColDataType), QStringLiteral("Coil Status"));
    m_model.setData(m_model.index(0, ColSlaveIdTcp), QStringLiteral("1"));
    // The save after a failed load first keeps the broken bytes in var.xml.bad, then writes the
    // one row edited since.
    m_model.saveFile(path());
    EXPECT_EQ(test::readFile(badCopy()), broken);
    EXPECT_EQ(readTranslateTableFile(path()).rows.size(), 1);
}

TEST_F(TranslateTableModelTest, IncompleteLoadingKeepsTheFileAsBadWhenSaved) {
    // Three inputs that load without throwing yet are reported incomplete: more rows than the
    // 2000-row grid, a row with only DATA_TYPE between two full rows, and an XML declaration
    // before the root.
    const QByteArray cases[] = {
        tableXml(2001),
        "<TCP_TO_RTU>" + rowXml(1) + "<row DATA_TYPE=\"1\"/>" + rowXml(3) + "</TCP_TO_RTU>",
        "<?xml version=\"1.0\"?>" + tableXml(2),
    };
    for (const QByteArray& bytes : cases) {
        // The copy from the previous case is removed, so each comparison sees only its own case's
        // bytes.
        QFile::remove(badCopy());
        test::writeFile(path(), bytes);
        EXPECT_FALSE(m_model.loadFile(path()).complete());
        m_model.saveFile(path());
        EXPECT_EQ(test::readFile(badCopy()), bytes);
    }
}

TEST_F(TranslateTableModelTest, CompleteLoadingSavesWithoutACopy) {
    // Twenty rows go in and twenty are read back from the saved file, with no .bad copy made.
    test::writeFile(path(), tableXml(20));
    m_model.loadFile(path());
    m_model.saveFile(path());
    EXPECT_FALSE(QFileInfo::exists(badCopy()));
    EXPECT_EQ(readTranslateTableFile(path()).rows.size(), 20);
}

// A full table must open, check and save at once; the bound is generous for sanitizer builds.
TEST_F(TranslateTableModelTest, FullTableLoadsChecksAndSavesQuickly) {
    test::writeFile(path(), tableXml(2000));
    QElapsedTimer timer;

    timer.start();
    const TableLoadReport report = m_model.loadFile(path());
    // nsecsElapsed divided by 1e6 gives milliseconds with a fractional part.
    const double loadMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    // Controllo_dati returns the first failing row or nullopt; every generated row is expected to
    // pass.
    const std::optional<RowFailure> failure = m_model.Controllo_dati();
    const double checkMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    m_model.saveFile(path());
    const double saveMs = timer.nsecsElapsed() / 1e6;

    EXPECT_TRUE(report.complete());
    EXPECT_EQ(m_model.table().length(), 2000);
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(readTranslateTableFile(path()).rows.size(), 2000);
    // The times are printed on every run, pass or fail, before the bounds are checked.
    std::cout << "[ timing ] 2000 rows: load " << loadMs << " ms, check " << checkMs << " ms, save " << saveMs
              << " ms\n";
    EXPECT_LT(loadMs, 500.0);
    EXPECT_LT(checkMs, 500.0);
    EXPECT_LT(saveMs, 500.0);
}

} // namespace
} // namespace zz
