/*
 * Tests the enabled-functions table: the fixed list of eleven function codes with their Enable
 * text and mnemonic, reading and writing its XML file, and the Qt item model that shows the list
 * as a three-column grid. Reading starts from the default list, where every entry is "Y" with an
 * empty mnemonic, and applies rows by function code; the report tells whether every row was read.
 * The model loads and saves through the same file functions and keeps a broken or incomplete file
 * as ".bad" when it next saves.
 */
#include "core/tables/EnabledFunctions.h"

#include "core/common/Errors.h"
#include "core/lang/TextTable.h"
#include "core/tables/EnabledFunctionsModel.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zz {
namespace {

// Joins each entry's Enable text in code order, so eleven "Y" entries give "YYYYYYYYYYY" and a
// wrong position shows at once.
QString enabledFlags(const EnabledFunctionList& list) {
    QString flags;
    for (int position = 0; position < kFunctionCount; ++position)
        flags += list.at(position).enabled;
    return flags;
}

// --- Compile_Row -----------------------------------------------------------------------------

struct CompileCase {
    const char* name;
    int funNum;
    const char* enabled;
    int position;       // the entry that changes, -1 for none
    const char* stored; // the Enable text it then holds
    friend void PrintTo(const CompileCase& c, std::ostream* os) { *os << c.name; }
};

class CompileRowTest : public ::testing::TestWithParam<CompileCase> {};

TEST_P(CompileRowTest, EnabledOnlyForExactYAndUnknownCodesIgnored) {
    const CompileCase& c = GetParam();
    // A fresh list holds "Y" and an empty mnemonic at every position, which the loop checks for
    // each unchanged entry.
    EnabledFunctionList list;
    list.Compile_Row(c.funNum, QString::fromUtf8(c.enabled), QStringLiteral("note"));
    for (int position = 0; position < kFunctionCount; ++position) {
        const bool changed = position == c.position;
        EXPECT_EQ(list.at(position).enabled, changed ? QString::fromUtf8(c.stored) : QStringLiteral("Y"));
        EXPECT_EQ(list.at(position).mnemonic, changed ? QStringLiteral("note") : QString());
    }
}

// Only the exact text "Y" is stored as "Y". Lower case, a trailing blank, "Yes" and empty text all
// become "N", and codes outside the eleven change nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, CompileRowTest,
    ::testing::Values(CompileCase{"ExactY", 1, "Y", 0, "Y"}, CompileCase{"N", 3, "N", 2, "N"},
                      CompileCase{"LowerCaseY", 5, "y", 4, "N"}, CompileCase{"YWithBlank", 7, "Y ", 6, "N"},
                      CompileCase{"Yes", 15, "Yes", 7, "N"}, CompileCase{"Empty", 16, "", 8, "N"},
                      CompileCase{"Code17", 17, "N", 9, "N"}, CompileCase{"Code23", 23, "N", 10, "N"},
                      CompileCase{"Code8Ignored", 8, "N", -1, ""},
                      CompileCase{"Code0Ignored", 0, "N", -1, ""},
                      CompileCase{"Code24Ignored", 24, "N", -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnabledFunctionListTest, CodesInFixedOrder) {
    // Positions 0 to 10 hold codes 1 to 7, then 15, 16, 17 and 23; code 8 has no position and
    // gives -1.
    const int codes[] = {1, 2, 3, 4, 5, 6, 7, 15, 16, 17, 23};
    for (int position = 0; position < kFunctionCount; ++position) {
        EXPECT_EQ(EnabledFunctionList::codeAt(position), codes[position]);
        EXPECT_EQ(EnabledFunctionList::positionOfCode(codes[position]), position);
    }
    EXPECT_EQ(EnabledFunctionList::positionOfCode(8), -1);
}

// --- the file --------------------------------------------------------------------------------

class EnabledFunctionsFileTest : public ::testing::Test {
protected:
    // Each test gets its own temporary directory, so no file carries over between tests.
    QString path() const { return m_dir.filePath(QStringLiteral("EnableFunctions.xml")); }
    // Writes the bytes as the file, then reads them back as a list together with its report.
    EnabledFunctionsLoad load(const QByteArray& bytes) {
        test::writeFile(path(), bytes);
        return readEnabledFunctionsFile(path());
    }
    QTemporaryDir m_dir;
};

TEST_F(EnabledFunctionsFileTest, MissingFileEnablesEverything) {
    // A missing file is no error: the defaults come back and the report is complete.
    const EnabledFunctionsLoad result = readEnabledFunctionsFile(path());
    EXPECT_EQ(enabledFlags(result.list), QStringLiteral("YYYYYYYYYYY"));
    EXPECT_TRUE(result.report.complete());
}

TEST_F(EnabledFunctionsFileTest, EntriesFoundByCodeInAnyOrderLaterOnesOverwrite) {
    // The root's name is not checked and comments are skipped. Code 16 sets position 8 to "N" and
    // keeps its blanks, and "y" sets position 2 to "N". Code 8 and "abc" match no position, while
    // " 0x17" is read as 23 for position 10. The second row for code 1 wins, giving "Y" and "b".
    const EnabledFunctionsLoad result = load(
        "<Whatever><row FunNum=\"16\" Enabled=\"N\" Mnemonic=\" write regs \"/>"
        "<row FunNum=\"3\" Enabled=\"y\" Mnemonic=\"\"/><!-- c -->"
        "<row FunNum=\"8\" Enabled=\"N\" Mnemonic=\"x\"/><row FunNum=\"abc\" Enabled=\"N\" Mnemonic=\"x\"/>"
        "<row FunNum=\" 0x17\" Enabled=\"N\" Mnemonic=\"hex\"/>"
        "<row FunNum=\"1\" Enabled=\"N\" Mnemonic=\"a\"/><row FunNum=\"1\" Enabled=\"Y\" Mnemonic=\"b\"/>"
        "</Whatever>");
    EXPECT_EQ(enabledFlags(result.list), QStringLiteral("YYNYYYYYNYN"));
    EXPECT_EQ(result.list.at(8).mnemonic, QStringLiteral(" write regs "));
    EXPECT_EQ(result.list.at(0).mnemonic, QStringLiteral("b"));
    EXPECT_EQ(result.list.at(10).mnemonic, QStringLiteral("hex"));
    EXPECT_TRUE(result.report.complete());
}

TEST_F(EnabledFunctionsFileTest, RowLackingAnAttributeStopsTheLoading) {
    for (const char* dropped : {"FunNum", "Enabled", "Mnemonic"}) {
        QByteArray second = "<row FunNum=\"2\" Enabled=\"N\" Mnemonic=\"m\"/>";
        const qsizetype at = second.indexOf(QByteArray(" ") + dropped);
        // Removes the attribute with its value, from the blank before the name up to the closing
        // quote, so dropping Enabled cuts the blank, the name, the equals sign and the quoted N.
        second.remove(at, second.indexOf('"', second.indexOf('"', at) + 1) + 1 - at);
        const EnabledFunctionsLoad result =
            load("<EnabledFunctions><row FunNum=\"1\" Enabled=\"N\" Mnemonic=\"\"/>" + second +
                 "<row FunNum=\"3\" Enabled=\"N\" Mnemonic=\"\"/>" + "</EnabledFunctions>");
        // Row 1 still applies, but reading stops at the faulty row, so code 3 stays "Y".
        EXPECT_EQ(enabledFlags(result.list), QStringLiteral("NYYYYYYYYYY")) << dropped;
        EXPECT_EQ(result.report.missing, (MissingAttribute{2, QString::fromLatin1(dropped)}));
        EXPECT_FALSE(result.report.complete());
    }
}

TEST_F(EnabledFunctionsFileTest, RowsBehindALeadingDeclarationAreNotReadAndTheReportSaysSo) {
    const EnabledFunctionsLoad result =
        load("<?xml version=\"1.0\"?><EnabledFunctions><row FunNum=\"1\" Enabled=\"N\" Mnemonic=\"\"/>"
             "</EnabledFunctions>");
    // The declaration makes the root not the first node, so no row is applied and rootNotFirst
    // marks the report incomplete.
    EXPECT_EQ(enabledFlags(result.list), QStringLiteral("YYYYYYYYYYY"));
    EXPECT_TRUE(result.report.rootNotFirst);
    EXPECT_FALSE(result.report.complete());
}

TEST_F(EnabledFunctionsFileTest, MalformedFileIsAnXmlParseError) {
    test::writeFile(path(), "<EnabledFunctions><row FunNum=\"1\"></EnabledFunctions>");
    // An unclosed element throws XmlParseError instead of returning a report.
    EXPECT_THROW(readEnabledFunctionsFile(path()), XmlParseError);
}

TEST_F(EnabledFunctionsFileTest, SavesAllElevenInOrderWithTheComment) {
    EnabledFunctionList list;
    list.at(8).enabled = QStringLiteral("N");
    list.at(2).enabled = QStringLiteral("y"); // anything but "Y" saves as "N"
    list.at(0).mnemonic = QStringLiteral("  read & <coils> ");
    // The file lists all eleven codes in order, escapes "&" and "<" but leaves ">", keeps mnemonic
    // blanks and ends with a comment after the root.
    writeEnabledFunctionsFile(list, path());
    EXPECT_EQ(test::readFile(path()),
              QByteArray("<EnabledFunctions>"
                         "<row FunNum=\"1\" Enabled=\"Y\" Mnemonic=\"  read &amp; &lt;coils> \"/>"
                         "<row FunNum=\"2\" Enabled=\"Y\" Mnemonic=\"\"/>"
                         "<row FunNum=\"3\" Enabled=\"N\" Mnemonic=\"\"/>"
                         "<row FunNum=\"4\" Enabled=\"Y\" Mnemonic=\"\"/>"
                         "<row FunNum=\"5\" Enabled=\"Y\" Mnemonic=\"\"/>"
                         "<row FunNum=\"6\" Enabled=\"Y\" Mnemonic=\"\"/>"
                         "<row FunNum=\"7\" Enabled=\"Y\" Mnemonic=\"\"/>"
                         "<row FunNum=\"15\" Enabled=\"Y\" Mnemonic=\"\"/>"
                         "<row FunNum=\"16\" Enabled=\"N\" Mnemonic=\"\"/>"
                         "<row FunNum=\"17\" Enabled=\"Y\" Mnemonic=\"\"/>"
                         "<row FunNum=\"23\" Enabled=\"Y\" Mnemonic=\"\"/>"
                         "</EnabledFunctions><!--SW_VERSION = 2.713-->"));
}

// A file naming only code 16 and the ignored code 8 still saves all eleven rows, without code 8,
// and reading the saved file gives back the same list.
TEST_F(EnabledFunctionsFileTest, FileWithOnlyFunction16SavesAllEleven) {
    EnabledFunctionsLoad result = load("<EnabledFunctions><row FunNum=\"16\" Enabled=\"N\" Mnemonic=\"\"/>"
                                       "<row FunNum=\"8\" Enabled=\"N\" Mnemonic=\"\"/></EnabledFunctions>");
    EXPECT_EQ(enabledFlags(result.list), QStringLiteral("YYYYYYYYNYY"));
    writeEnabledFunctionsFile(result.list, path());
    const QByteArray saved = test::readFile(path());
    EXPECT_EQ(saved.count("<row "), 11);
    EXPECT_FALSE(saved.contains("FunNum=\"8\""));
    EXPECT_EQ(readEnabledFunctionsFile(path()).list, result.list);
}

// --- the model -------------------------------------------------------------------------------

class EnabledFunctionsModelTest : public EnabledFunctionsFileTest {
protected:
    EnabledFunctionsModel m_model;
};

TEST_F(EnabledFunctionsModelTest, LabelsHeadersAndFlags) {
    // The columns are label, Enable and mnemonic; only the label column is read-only, and Enable
    // is a checkbox, not editable text.
    EXPECT_EQ(m_model.rowCount(), 11);
    EXPECT_EQ(m_model.columnCount(), 3);
    EXPECT_EQ(m_model.data(m_model.index(0, ColFunction)),
              QVariant(QStringLiteral("Function 1 / Read Coil Status")));
    EXPECT_EQ(m_model.data(m_model.index(10, ColFunction)),
              QVariant(QStringLiteral("Function 23 / Read Write Multiple Registers")));
    EXPECT_EQ(m_model.headerData(ColEnable, Qt::Horizontal), QVariant(QStringLiteral("Enable")));
    EXPECT_EQ(m_model.flags(m_model.index(0, ColFunction)), Qt::ItemIsEnabled);
    EXPECT_TRUE(m_model.flags(m_model.index(0, ColEnable)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m_model.flags(m_model.index(0, ColEnable)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m_model.flags(m_model.index(0, ColFunctionMnemonic)) & Qt::ItemIsEditable);

    TextTable texts;
    texts.LoadDefaultTexts();
    // applyTexts takes labels and headers from the text table: text 517 becomes row 10's label and
    // text 504 the label column's header.
    texts.set(517, QStringLiteral("Funzione 23"));
    texts.set(504, QStringLiteral("Funzione"));
    int labelChanges = 0;
    QObject context;
    QObject::connect(&m_model, &QAbstractItemModel::dataChanged, &context, [&] { ++labelChanges; });
    m_model.applyTexts(texts);
    EXPECT_EQ(m_model.data(m_model.index(10, ColFunction)), QVariant(QStringLiteral("Funzione 23")));
    EXPECT_EQ(m_model.headerData(ColFunction, Qt::Horizontal), QVariant(QStringLiteral("Funzione")));
    // All label changes arrive in one dataChanged signal, not one per row.
    EXPECT_EQ(labelChanges, 1);
}

TEST_F(EnabledFunctionsModelTest, EnableColumnIsACheckBoxStoringYOrN) {
    // Enable shows only as a check state with no display text, while EditRole gives the stored "Y"
    // or "N".
    const QModelIndex enable = m_model.index(4, ColEnable);
    EXPECT_EQ(m_model.data(enable, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(m_model.data(enable, Qt::DisplayRole).isValid());
    EXPECT_EQ(m_model.data(enable, Qt::EditRole), QVariant(QStringLiteral("Y")));

    // A plain Qt::Unchecked and a QVariant holding Qt::Checked are both accepted as check states
    // and stored as "N" and "Y".
    EXPECT_TRUE(m_model.setData(enable, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(m_model.list().at(4).enabled, QStringLiteral("N"));
    EXPECT_EQ(m_model.data(enable, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(m_model.setData(enable, QVariant::fromValue(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(m_model.list().at(4).enabled, QStringLiteral("Y"));

    // Mnemonic text is stored untrimmed; the label column refuses edits.
    EXPECT_TRUE(m_model.setData(m_model.index(4, ColFunctionMnemonic), QStringLiteral(" coil ")));
    EXPECT_EQ(m_model.list().at(4).mnemonic, QStringLiteral(" coil "));
    EXPECT_FALSE(m_model.setData(m_model.index(4, ColFunction), QStringLiteral("x")));
}

TEST_F(EnabledFunctionsModelTest, LoadResetsToDefaultsFirstAndSaveWritesTheFile) {
    // The load must undo this unticked row, which shows that loading starts from the defaults.
    m_model.setData(m_model.index(0, ColEnable), Qt::Unchecked, Qt::CheckStateRole);
    int resets = 0;
    QObject context;
    QObject::connect(&m_model, &QAbstractItemModel::modelReset, &context, [&] { ++resets; });
    test::writeFile(
        path(), "<EnabledFunctions><row FunNum=\"23\" Enabled=\"N\" Mnemonic=\"rw\"/></EnabledFunctions>");
    // A single model reset covers both the return to defaults and the rows applied.
    EXPECT_TRUE(m_model.loadFile(path()).complete());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(enabledFlags(m_model.list()), QStringLiteral("YYYYYYYYYYN"));

    m_model.setData(m_model.index(1, ColEnable), Qt::Unchecked, Qt::CheckStateRole);
    m_model.saveFile(path());
    EXPECT_EQ(enabledFlags(readEnabledFunctionsFile(path()).list), QStringLiteral("YNYYYYYYYYN"));
    // A complete load leaves nothing to keep, so saving makes no ".bad" copy.
    EXPECT_FALSE(QFileInfo::exists(path() + QStringLiteral(".bad")));
}

TEST_F(EnabledFunctionsModelTest, BrokenOrIncompleteFileShowsDefaultsAndIsKeptAsBadWhenSaved) {
    const QByteArray broken = "<EnabledFunctions><row FunNum=\"2\" Enabled=\"N\"";
    test::writeFile(path(),
                    "<EnabledFunctions><row FunNum=\"1\" Enabled=\"N\" Mnemonic=\"\"/></EnabledFunctions>");
    // This first load sets code 1 to "N", which the failed load below must undo.
    m_model.loadFile(path());
    test::writeFile(path(), broken);
    EXPECT_THROW(m_model.loadFile(path()), XmlParseError);
    // After the throw the model shows the defaults, not the earlier file's values.
    EXPECT_EQ(enabledFlags(m_model.list()), QStringLiteral("YYYYYYYYYYY"));
    // Saving keeps the broken file's bytes under the same name plus ".bad".
    m_model.saveFile(path());
    EXPECT_EQ(test::readFile(path() + QStringLiteral(".bad")), broken);

    // The first row lacks Mnemonic, so the load report is incomplete and saving again keeps the
    // file as ".bad".
    const QByteArray incomplete =
        "<E><row FunNum=\"1\" Enabled=\"N\"/><row FunNum=\"2\" Enabled=\"N\" Mnemonic=\"\"/></E>";
    test::writeFile(path(), incomplete);
    EXPECT_FALSE(m_model.loadFile(path()).complete());
    m_model.saveFile(path());
    EXPECT_EQ(test::readFile(path() + QStringLiteral(".bad")), incomplete);
}

} // namespace
} // namespace zz
