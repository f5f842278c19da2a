/*
 * Tests writing the bank image file. Write_Bank_File puts an image of exactly 18432 bytes into the
 * configuration folder's bin directory, and composeAndWriteBankFile composes the image from the
 * folder's XML files and then writes it. Each test makes its own test::ConfigFolder, whose helpers
 * name the bank, ParGen and table files, write inputs and compose the expected image. Failure
 * tests check that each error is a FileError or XmlParseError naming the right file and line, and
 * that an existing bank file keeps its contents. A timing test records what composing 2000 rows
 * costs.
 */
#include "core/image/BankFile.h"

#include "core/common/Errors.h"
#include "core/common/FileSet.h"
#include "core/image/ImageComposer.h"
#include "support/ImageTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <vector>

namespace zz {
namespace {

// Byte i holds i * 7 cut to a byte, so byte 37 holds 259 mod 256 = 3; a shifted, truncated or
// padded copy cannot match.
QByteArray patternImage() {
    QByteArray image(18432, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7);
    return image;
}

TEST(WriteBankFile, CreatesTheBinFolderAndWritesTheImage) {
    const test::ConfigFolder folder;
    image::Write_Bank_File(folder.path(), patternImage());
    EXPECT_EQ(test::readFile(folder.bankFile()), patternImage());
    // bankFilePath gives the path with native separators, hence the conversion on the expected
    // side.
    EXPECT_EQ(image::bankFilePath(folder.path()), QDir::toNativeSeparators(folder.bankFile()));
}

// The old 30000-byte file must not leave its tail after the 18432 new bytes.
TEST(WriteBankFile, ReplacesALongerOldFileWhole) {
    const test::ConfigFolder folder;
    test::writeFile(folder.bankFile(), QByteArray(30000, 'x'));
    image::Write_Bank_File(folder.path(), patternImage());
    EXPECT_EQ(test::readFile(folder.bankFile()), patternImage());
}

TEST(WriteBankFile, BinThatIsAFileIsAnErrorNamingTheBankFile) {
    const test::ConfigFolder folder;
    test::writeFile(folder.path(QStringLiteral("bin")), "not a folder");
    try {
        image::Write_Bank_File(folder.path(), patternImage());
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(QDir::toNativeSeparators(e.file()), QDir::toNativeSeparators(folder.bankFile()));
        EXPECT_TRUE(e.message().contains(QStringLiteral("bin"))) << e.message().toStdString();
    }
    // The file named bin is left as it was.
    EXPECT_EQ(test::readFile(folder.path(QStringLiteral("bin"))), QByteArray("not a folder"));
}

// The failure a disk reports only at the final sync is a failed write, never a success.
TEST(WriteBankFile, AFailedSyncIsAnErrorAndKeepsThePreviousImage) {
    const test::ConfigFolder folder;
    test::writeFile(folder.bankFile(), QByteArray(18432, 'p'));
    // While injected is in scope the sync fails with EIO; the listing, hidden files included,
    // shows that no temporary file is left beside bank_k.bin.
    const InjectedSyncFailure injected(EIO);
    EXPECT_THROW(image::Write_Bank_File(folder.path(), patternImage()), FileError);
    EXPECT_EQ(test::readFile(folder.bankFile()), QByteArray(18432, 'p'));
    EXPECT_EQ(QDir(folder.path(QStringLiteral("bin"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("bank_k.bin")});
}

TEST(WriteBankFile, UnwritableBankFileIsAnErrorAndNothingChanges) {
    const test::ConfigFolder folder;
    // A folder in the place of the file cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(folder.bankFile()));
    EXPECT_THROW(image::Write_Bank_File(folder.path(), patternImage()), FileError);
    // The folder in the way is not removed to make room for the file.
    EXPECT_TRUE(QFileInfo(folder.bankFile()).isDir());
}

TEST(WriteBankFile, MissingConfigurationFolderIsAnError) {
    const test::ConfigFolder folder;
    const QString missing = folder.path(QStringLiteral("gone"));
    EXPECT_THROW(image::Write_Bank_File(missing, patternImage()), FileError);
    // The missing folder is not created as a side effect.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(WriteBankFile, RefusesAnImageOfAnotherLength) {
    const test::ConfigFolder folder;
    // Zero, and lengths one below and one above 18432, are all refused before any file appears.
    for (const int size : {0, 18431, 18433}) {
        EXPECT_THROW(image::Write_Bank_File(folder.path(), QByteArray(size, '\0')), FileError) << size;
        EXPECT_FALSE(QFileInfo::exists(folder.bankFile())) << size;
    }
}

TEST(ComposeAndWriteBankFile, WritesTheImageOfTheActiveConfiguration) {
    const test::ConfigFolder folder;
    folder.writeParGen("<BAUD>3</BAUD>");
    folder.writeTranslateTable("<row N_POINT=\"2\"/>");
    composeAndWriteBankFile(folder.path());
    // The written file must equal what compose produces from the same inputs.
    EXPECT_EQ(test::readFile(folder.bankFile()), folder.compose());
}

TEST(ComposeAndWriteBankFile, NoActiveConfigurationIsAnError) {
    EXPECT_THROW(composeAndWriteBankFile(QString()), Error);
}

// A file that exists but cannot be used stops the update before anything is written.
struct BrokenCase {
    const char* name;
    const char* file;
    const char* content;
    int line;             // expected line in the message
    const char* mentions; // expected word in the message
};

// GoogleTest finds this through the argument's namespace, so failing rows print their name.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class ComposeBrokenFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ComposeBrokenFile, ThrowsNamingTheFileAndKeepsTheOldBankFile) {
    const BrokenCase& c = GetParam();
    const test::ConfigFolder folder;
    const QString path = folder.path(QString::fromLatin1(c.file));
    test::writeFile(path, c.content);
    test::writeFile(folder.bankFile(), "previous image");
    try {
        composeAndWriteBankFile(folder.path());
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(QDir::toNativeSeparators(e.file()), QDir::toNativeSeparators(path));
        const QString message = e.message();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("line %1").arg(c.line))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.mentions))) << message.toStdString();
    }
    EXPECT_EQ(test::readFile(folder.bankFile()), QByteArray("previous image"));
}

const BrokenCase kBrokenCases[] = {
    {"ParGenNotWellFormed", "ParGen.xml", "<General_Parameter>\n<BAUD>3</General_Parameter>", 2, "XML"},
    {"ParGenEmpty", "ParGen.xml", "", 1, "XML"},
    {"EnableFunctionsNotWellFormed", "EnableFunctions.xml", "<EnabledFunctions>\n\n<row FunNum=\"1\"", 3,
     "XML"},
    {"VarNotWellFormed", "var.xml", "<TCP_TO_RTU><row></TCP_TO_RTU>", 1, "XML"},
    {"RowWithoutFunNum", "EnableFunctions.xml",
     "<EnabledFunctions>\n<row FunNum=\"1\" Enabled=\"Y\"/>\n<row Enabled=\"N\"/>\n</EnabledFunctions>", 3,
     "FunNum"},
    {"RowWithoutEnabled", "EnableFunctions.xml",
     "<EnabledFunctions>\n<row FunNum=\"1\" Enabled=\"Y\"/>\n\n<row FunNum=\"3\" Mnemonic=\"\"/>\n"
     "</EnabledFunctions>",
     4, "Enabled"},
};

INSTANTIATE_TEST_SUITE_P(Files, ComposeBrokenFile, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComposeBrokenFile, NotWellFormedIsAnXmlParseErrorWithItsLine) {
    const test::ConfigFolder folder;
    test::writeFile(folder.translateTable(), "<TCP_TO_RTU>\n<row/>\n<row>\n</TCP_TO_RTU>");
    try {
        // Calling compose directly shows the broken translate table arrives as XmlParseError with
        // the line of </TCP_TO_RTU>, where the open row is found unclosed.
        folder.compose();
        FAIL() << "no error";
    } catch (const XmlParseError& e) {
        EXPECT_EQ(e.file(), folder.translateTable());
        EXPECT_EQ(e.line(), 4);
    }
}

TEST(ComposeBrokenFile, UnreadableFileIsAFileError) {
    const test::ConfigFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.parGen())); // exists, but cannot be read as a file
    EXPECT_THROW(folder.compose(), FileError);
}

// The in-process cost of a full 2000-row configuration; the figure goes to the test's output.
TEST(ComposeTiming, TwoThousandRowsComposeQuickly) {
    const test::ConfigFolder folder;
    folder.writeParGen("<MODE>1</MODE><BAUD>4</BAUD><EN_Gateway>1</EN_Gateway>");
    QByteArray rows;
    // TCP_ADD_DEV cycles through 1 to 247 and addresses step by 10 with ten points per row, so row
    // i covers addresses i*10 to i*10+9 and no two rows overlap.
    for (int i = 0; i < 2000; ++i)
        rows += QStringLiteral(R"(<row DATA_TYPE="3" TCP_ADD_DEV="%1" TCP_ADDRESS="%2" RTU_ADD_DEV="%1" )"
                               R"(RTU_ADDRESS="%2" N_POINT="10" MNEMONIC="Register block %2"/>)")
                    .arg(1 + i % 247)
                    .arg(i * 10)
                    .toUtf8();
    folder.writeTranslateTable(rows);
    folder.writeEnableFunctions(R"(<row FunNum="3" Enabled="N" Mnemonic=""/>)");

    std::vector<qint64> nanoseconds;
    // Five runs are timed and sorted, so nanoseconds[2] is the median and a single slow run does
    // not decide the result.
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray image = folder.compose();
        nanoseconds.push_back(timer.nsecsElapsed());
        ASSERT_EQ(test::le(image, 564, 4), 2000u);
    }
    std::sort(nanoseconds.begin(), nanoseconds.end());
    const double medianMs = static_cast<double>(nanoseconds[2]) / 1e6;
    // RecordProperty puts the figure into GoogleTest's XML report as well as the printed line.
    RecordProperty("median_ms", QString::number(medianMs, 'f', 3).toStdString());
    std::printf("composing 2000 rows: median %.3f ms over 5 runs\n", medianMs);
    // Generous so that sanitizer builds pass; the normal build is far below.
    EXPECT_LT(medianMs, 250.0);
}

} // namespace
} // namespace zz
