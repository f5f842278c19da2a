/*
 * Tests FileSet, which stages writes and removals in one folder and applies them together on
 * commit, along with the atomic save helpers it shares. ConfigurationFiles gives each test a
 * folder of three files and a snapshot to compare against after failures; stageRestore stages two
 * writes and a removal. Tests check that commit applies the whole set, and that a link among the
 * targets or a folder link inside the folder refuses it. They also check that an injected replace
 * failure or a full disk leaves the folder as it was. Others cover sync failures, removal of only
 * the save's own leftovers, kept modes and owners, and keeping a broken copy together with the
 * replace.
 */
#include "core/common/FileSet.h"

#include "core/common/BrokenFileKeeper.h"
#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "support/SmallFileSystem.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zz {
namespace {

QString reason(int errorCode) {
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

// Hidden and System entries are included so dot files, FIFOs and links are counted too. Sorting by
// name makes the lists comparable.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// lstat does not follow links, so the mode and owner are the entry's own. A failed call fails the
// test but still returns a zeroed struct.
struct stat statOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// A folder holding the three files of a configuration, each with its own content.
class ConfigurationFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"ParGen.xml", "EnableFunctions.xml", "var.xml"})
            test::writeFile(path(name), QByteArray("old ") + name);
        before = snapshot();
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Maps each entry to its content, recording links as "link" so their targets are never read
    // through.
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> files;
        for (const QString& name : entries(dir.path()))
            files.insert(name, QFileInfo(dir.filePath(name)).isSymLink()
                                   ? QByteArray("link")
                                   : test::readFile(dir.filePath(name)));
        return files;
    }
    // The set a restore writes: two new files and a removal.
    void stageRestore(FileSet& files) const {
        // These calls only stage the changes; the files on disk stay as they are until commit.
        files.write(path("ParGen.xml"), "new ParGen.xml");
        files.remove(path("EnableFunctions.xml"));
        files.write(path("var.xml"), "new var.xml");
    }
    QTemporaryDir dir;
    QMap<QString, QByteArray> before;
};

TEST_F(ConfigurationFiles, CommitReplacesAndRemovesEveryFileAndLeavesNothingElse) {
    FileSet files(dir.path());
    stageRestore(files);
    // Nothing changes before the commit.
    EXPECT_EQ(test::readFile(path("ParGen.xml")), QByteArray("old ParGen.xml"));
    files.commit();
    // EnableFunctions.xml is gone and no temporary is left, so only the two written files remain.
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("ParGen.xml"), QStringLiteral("var.xml")}));
    EXPECT_EQ(test::readFile(path("ParGen.xml")), QByteArray("new ParGen.xml"));
    EXPECT_EQ(test::readFile(path("var.xml")), QByteArray("new var.xml"));
}

TEST_F(ConfigurationFiles, ALinkAmongTheTargetsChangesNothing) {
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("var.xml"));
    test::writeFile(victim, "the user's own file");
    ASSERT_TRUE(QFile::remove(path("var.xml")));
    // var.xml becomes a link to a file in another folder.
    ASSERT_TRUE(QFile::link(victim, path("var.xml")));
    // The snapshot is taken again because the link changed the folder.
    before = snapshot();
    try {
        FileSet files(dir.path());
        stageRestore(files);
        files.commit();
        FAIL() << "wrote through a link";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), path("var.xml"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("symbolic link"))) << e.what();
    }
    // The whole set is refused: ParGen.xml, staged before the linked file, is unchanged too.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(test::readFile(victim), QByteArray("the user's own file"));
}

TEST_F(ConfigurationFiles, AFailureWhileReplacingPutsBackWhatWasReplaced) {
    // Each pass gives the injected EIO a different second argument, from 1 to 3, and the folder
    // must match the snapshot after every pass.
    for (int failing = 1; failing <= 3; ++failing) {
        {
            const InjectedReplaceFailure injected(EIO, failing);
            FileSet files(dir.path());
            stageRestore(files);
            // The inner block ends the injection and destroys the FileSet before the snapshot is
            // taken.
            EXPECT_THROW(files.commit(), FileError) << failing;
        }
        // The same before stays valid across passes only because each failed commit restores the
        // folder completely.
        EXPECT_EQ(snapshot(), before) << "failing at " << failing;
    }
}

TEST_F(ConfigurationFiles, AFullDiskOnTheLastFileChangesNothing) {
    test::SmallFileSystem fs(256);
    if (!fs.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    for (const char* name : {"ParGen.xml", "EnableFunctions.xml", "var.xml"})
        test::writeFile(fs.filePath(QString::fromLatin1(name)), QByteArray("old ") + name);
    // Two pages stay free: room for the small files, not for the large one.
    test::writeFile(fs.filePath(QStringLiteral("room")), QByteArray(8192, 'r'));
    fs.fill();
    ASSERT_TRUE(QFile::remove(fs.filePath(QStringLiteral("room"))));
    const QStringList names = entries(fs.path());
    {
        FileSet files(fs.path());
        files.write(fs.filePath(QStringLiteral("ParGen.xml")), "new ParGen.xml");
        files.remove(fs.filePath(QStringLiteral("EnableFunctions.xml")));
        try {
            // The error comes from write itself, before any commit, because the staged data is
            // written when it is staged.
            files.write(fs.filePath(QStringLiteral("var.xml")), QByteArray(1024 * 1024, 'v'));
            FAIL() << "a full disk took the file";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains(reason(ENOSPC))) << e.what();
        }
    }
    // The FileSet was destroyed without a commit; the same names mean its staged temporaries were
    // removed.
    EXPECT_EQ(entries(fs.path()), names);
    for (const char* name : {"ParGen.xml", "EnableFunctions.xml", "var.xml"})
        EXPECT_EQ(test::readFile(fs.filePath(QString::fromLatin1(name))), QByteArray("old ") + name);
}

class SyncFailure : public ::testing::TestWithParam<int> {};

// The disk reports some failures only when the data is flushed; such a save is no success.
TEST_P(SyncFailure, IsAFailedSaveThatKeepsThePreviousFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bank_k.bin"));
    test::writeFile(path, "previous");
    // Each errno value is reported only when the data is flushed.
    const InjectedSyncFailure injected(GetParam());
    try {
        writeFileAtomically(path, QByteArray(18432, '\0'));
        FAIL() << "a failed sync passed for success";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_TRUE(e.message().contains(reason(GetParam()))) << e.what();
    }
    EXPECT_EQ(test::readFile(path), QByteArray("previous"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("bank_k.bin")});
}

INSTANTIATE_TEST_SUITE_P(Errors, SyncFailure, ::testing::Values(EIO, EDQUOT, ENOSPC));

TEST(FileSetTest, AFolderLinkInsideTheFolderIsRefusedAndNamed) {
    QTemporaryDir configuration;
    QTemporaryDir elsewhere;
    const QString bin = configuration.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), bin));
    try {
        FileSet files(configuration.path());
        // The path runs through "bin", a link inside the folder that points to another temporary
        // folder.
        files.write(bin + QStringLiteral("/bank_k.bin"), "image");
        files.commit();
        FAIL() << "saved through a linked folder";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(bin)) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("symbolic link"))) << e.what();
    }
    // Nothing reached the link's target.
    EXPECT_TRUE(entries(elsewhere.path()).isEmpty());
}

TEST(FileSetTest, TheFolderItselfMayBeReachedThroughALink) {
    QTemporaryDir real;
    QTemporaryDir links;
    const QString linked = links.filePath(QStringLiteral("configuration"));
    ASSERT_TRUE(QFile::link(real.path(), linked));
    ASSERT_TRUE(QDir(real.path()).mkdir(QStringLiteral("bin")));
    // Only links below the folder are refused; the folder path given to FileSet may itself be a
    // link.
    FileSet files(linked);
    files.write(linked + QStringLiteral("/bin/bank_k.bin"), "image");
    files.commit();
    EXPECT_EQ(test::readFile(real.filePath(QStringLiteral("bin/bank_k.bin"))), QByteArray("image"));
}

TEST(FileSetTest, RemovesOnlyItsOwnLeftoversOfTheFileItSaves) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("var.xml"));
    test::writeFile(path, "previous");
    // These two names are taken as the save's leftovers. The cases below differ by one more or one
    // fewer character, a non-alphanumeric character, upper case, a different suffix or another
    // file's name, and all of them must stay.
    const QStringList leftovers = {QStringLiteral("var.xml.new-AbC123"),
                                   QStringLiteral("var.xml.old-xyz789")};
    const QStringList others = {QStringLiteral("var.xml.backup"),     QStringLiteral("var.xml.new-AbC1234"),
                                QStringLiteral("var.xml.new-AbC12"),  QStringLiteral("var.xml.new-AbC12!"),
                                QStringLiteral("var.xml.bad"),        QStringLiteral("ParGen.xml.new-AbC123"),
                                QStringLiteral("var.xml.NEW-AbC123"), QStringLiteral("xvar.xml.new-AbC123")};
    for (const QString& name : leftovers + others)
        test::writeFile(dir.filePath(name), "x");
    // A folder of that name is not a leftover of a save.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("var.xml.new-Folder")));

    // Saving var.xml removes only the two leftovers and keeps the others.
    writeFileAtomically(path, "new");
    QStringList expected =
        others + QStringList{QStringLiteral("var.xml"), QStringLiteral("var.xml.new-Folder")};
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected);
}

TEST(FileSetTest, AReplacedFileKeepsItsMode) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    test::writeFile(path, "previous");
    // A mode of 0640 must survive the replace.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    writeFileAtomically(path, "new");
    EXPECT_EQ(statOf(path).st_mode & 07777, 0640u);
}

TEST(FileSetTest, RootSavingOverAReadOnlyFileOfAnotherUserKeepsModeAndOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("var.xml"));
    test::writeFile(path, "previous");
    const QByteArray name = QFile::encodeName(path);
    // The owner becomes another user, which the new file must keep when root saves it.
    ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(name.constData(), 0444), 0);
    writeFileAtomically(path, "new");
    const struct stat st = statOf(path);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(test::readFile(path), QByteArray("new"));
}

TEST(FileSetTest, ANewFileGetsTheModeNewFilesGet) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.xml"));
    // With a umask of 022, a new file gets 0666 & ~022 = 0644. The old mask is restored after the
    // save.
    const mode_t mask = ::umask(022);
    writeFileAtomically(path, "new");
    ::umask(mask);
    EXPECT_EQ(statOf(path).st_mode & 07777, 0644u);
}

TEST(FileSetTest, AFileTooLargeToReadIsStillKeptAsBad) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("var.xml"));
    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(kMaxTextFileBytes + 1)); // sparse: no 64 MiB written
    big.close();
    ASSERT_THROW(readWholeFile(path), FileError);
    replaceKeepingBrokenFile(path, "<TCP_TO_RTU/>", true);
    // The copy is kept whole, at kMaxTextFileBytes + 1 bytes, although it is too large to read.
    EXPECT_EQ(QFileInfo(path + QStringLiteral(".bad")).size(), kMaxTextFileBytes + 1);
    EXPECT_EQ(test::readFile(path), QByteArray("<TCP_TO_RTU/>"));
}

TEST(FileSetTest, KeepingAsBadAndReplacingHappenTogetherOrNotAtAll) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    test::writeFile(path, "<broken");
    test::writeFile(path + QStringLiteral(".bad"), "an older copy");
    {
        const InjectedReplaceFailure injected(EIO, 2);
        // The injected failure must leave both the broken file and the older .bad exactly as they
        // were.
        EXPECT_THROW(replaceKeepingBrokenFile(path, "<fine/>", true), FileError);
    }
    EXPECT_EQ(test::readFile(path), QByteArray("<broken"));
    EXPECT_EQ(test::readFile(path + QStringLiteral(".bad")), QByteArray("an older copy"));
    EXPECT_EQ(entries(dir.path()),
              (QStringList{QStringLiteral("ParGen.xml"), QStringLiteral("ParGen.xml.bad")}));

    // Without the injection, .bad now holds the broken content and the file holds the new content.
    replaceKeepingBrokenFile(path, "<fine/>", true);
    EXPECT_EQ(test::readFile(path), QByteArray("<fine/>"));
    EXPECT_EQ(test::readFile(path + QStringLiteral(".bad")), QByteArray("<broken"));
}

} // namespace
} // namespace zz
