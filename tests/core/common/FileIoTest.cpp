/*
 * Tests the file reading and saving helpers against real temporary folders, against a small
 * mounted file system when one can be made, and against injected failures where it cannot. Each
 * save test first writes a previous file and then makes the save fail or refuse. It then checks
 * three things: the FileError names the path and the cause, the previous content is intact, and no
 * stray entry is left in the folder. Read tests check the size bound and that entries which are
 * not regular files are refused. The broken-file tests check that a broken file is kept beside its
 * replacement as ".bad" with the original's permissions, and that BrokenFileKeeper keeps it only
 * for a remembered path and only once.
 */
#include "core/common/FileIo.h"

#include "core/common/BrokenFileKeeper.h"
#include "core/common/Errors.h"
#include "support/SmallFileSystem.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace zz {
namespace {

TEST(FileIoTest, AtomicWriteReplacesTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    test::writeFile(path, "old content that is longer");
    // The new content is shorter than the old 26 bytes, so reading back exactly "new" shows that
    // no tail of the old file survives.
    writeFileAtomically(path, "new");
    EXPECT_EQ(test::readFile(path), QByteArray("new"));
    // A single entry means any temporary used by the save was either renamed into place or
    // removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.xml")});
}

TEST(FileIoTest, FailedWriteNamesTheFile) {
    QTemporaryDir dir;
    // The parent folders do not exist, so the save must fail instead of creating them.
    const QString missingFolderPath = dir.filePath(QStringLiteral("no/such/folder/a.xml"));
    try {
        writeFileAtomically(missingFolderPath, "x");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), missingFolderPath);
        // The message must carry the file's own name, not only keep the path in file().
        EXPECT_TRUE(e.message().contains(QStringLiteral("a.xml")));
    }
}

TEST(FileIoTest, FailedReplaceKeepsThePreviousFile) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ro"));
    const QString path = folder + QStringLiteral("/a.xml");
    test::writeFile(path, "previous");
    // Dropping the owner's write right stops files being created or renamed in the folder. The
    // probe open shows whether this process can still write there despite that.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool folderIsWritable = QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly);
    if (!folderIsWritable) {
        EXPECT_THROW(writeFileAtomically(path, "new"), FileError);
        EXPECT_EQ(test::readFile(path), QByteArray("previous"));
    }
    // Write right is given back so the later branch can work and QTemporaryDir can delete the
    // folder at the end.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (folderIsWritable) {
        // Rights that write into any folder: a read-only file system stops them.
        test::SmallFileSystem fs(64);
        const QString onFs = fs.filePath(QStringLiteral("a.xml"));
        test::writeFile(onFs, "previous");
        std::optional<InjectedWriteFailure> injected;
        // If the small file system cannot be remounted read-only, an injected EROFS makes the same
        // save fail. The optional keeps the injection alive to the end of the block.
        if (!fs.makeReadOnly())
            injected.emplace(EROFS);
        EXPECT_THROW(writeFileAtomically(onFs, "new"), FileError);
        EXPECT_EQ(test::readFile(onFs), QByteArray("previous"));
    }
}

// Where the tests may mount, the failure is real; elsewhere the seam stands in for it.
struct SaveFault {
    const char* name;
    // The errno value the failed save must report, checked through its strerror text in the
    // message.
    int errorCode;
};

class FailingSaveTest : public ::testing::TestWithParam<SaveFault> {};

TEST_P(FailingSaveTest, KeepsThePreviousFileLeavesNoTemporaryAndSaysWhy) {
    test::SmallFileSystem fs(64);
    QTemporaryDir fallback;
    // Without a mount, the ordinary temporary folder is used and the fault is always injected.
    const QString folder = fs.mounted() ? fs.path() : fallback.path();
    const QString path = folder + QStringLiteral("/ParGen.xml");
    test::writeFile(path, "<General_Parameter><MODE>0</MODE></General_Parameter>");
    std::optional<InjectedWriteFailure> injected;
    bool real = false;
    // ENOSPC is made real by filling the mounted file system, and EROFS by a remount whose result
    // says whether it worked. EACCES is always injected.
    if (fs.mounted() && GetParam().errorCode == ENOSPC) {
        fs.fill();
        real = true;
    } else if (fs.mounted() && GetParam().errorCode == EROFS) {
        real = fs.makeReadOnly();
    }
    if (!real)
        injected.emplace(GetParam().errorCode);
    // The names taken before the save are compared afterwards to show that no temporary was left
    // behind.
    const QStringList before = QDir(folder).entryList(QDir::Files);

    // Small enough to sit in a write buffer: the case that used to pass for success.
    const QByteArray bytes(300, 'x');
    try {
        writeFileAtomically(path, bytes);
        FAIL() << "a failed save passed for success";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), path);
        // The message must contain the system's text for the code, for example strerror(ENOSPC),
        // so the reason reaches the user.
        EXPECT_TRUE(e.message().contains(QString::fromLocal8Bit(std::strerror(GetParam().errorCode))))
            << e.what();
    }
    EXPECT_EQ(test::readFile(path), QByteArray("<General_Parameter><MODE>0</MODE></General_Parameter>"));
    // An equal list means the temporary written for the failed save was removed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingSaveTest,
                         ::testing::Values(SaveFault{"FullDisk", ENOSPC}, SaveFault{"ReadOnly", EROFS},
                                           SaveFault{"NoRight", EACCES}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a save must not replace, made in `folder` as `name`; false when the system refuses.
enum class NotAFile { LinkToFile, DanglingLink, Fifo, DeviceNode, Folder };

// Creates an entry of the given kind at path, with elsewhere as the target of the links. It
// returns whether the system allowed this, so SetUp can assert on it.
bool make(NotAFile kind, const QString& path, const QString& elsewhere) {
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case NotAFile::LinkToFile:
        return QFile::link(elsewhere, path);
    case NotAFile::DanglingLink:
        // Appending ".gone" names a target that never exists, so the link dangles.
        return QFile::link(elsewhere + QStringLiteral(".gone"), path);
    case NotAFile::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case NotAFile::DeviceNode:
        // The null device made here, never the system's; a FIFO where nodes cannot be made.
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0 ||
               ::mkfifo(name.constData(), 0600) == 0;
    case NotAFile::Folder:
        return QDir().mkpath(path);
    }
    // Reached only for a value outside the enum; it gives the function a return on every path.
    return false;
}

struct NotAFileCase {
    const char* name;
    NotAFile kind;
};

class NotAFileTest : public ::testing::TestWithParam<NotAFileCase> {
protected:
    // Each case gets a fresh folder holding bank_k.bin as the chosen kind. A separate folder holds
    // the file the links point to, and its content is checked afterwards to show nothing was
    // written through a link.
    void SetUp() override {
        elsewhere = other.filePath(QStringLiteral("private.txt"));
        test::writeFile(elsewhere, "the user's own file");
        path = dir.filePath(QStringLiteral("bank_k.bin"));
        ASSERT_TRUE(make(GetParam().kind, path, elsewhere));
    }
    // The symlink, file and folder flags are turned into text, compared before and after a save to
    // show the entry kept its kind.
    QString kindOnDisk() const {
        const QFileInfo info(path);
        return QStringLiteral("%1 %2 %3").arg(info.isSymLink()).arg(info.isFile()).arg(info.isDir());
    }
    QTemporaryDir dir;
    QTemporaryDir other;
    QString path;
    QString elsewhere;
};

TEST_P(NotAFileTest, SaveRefusesToReplaceIt) {
    const QString kind = kindOnDisk();
    try {
        // The content does not matter; the save must refuse whatever it is given.
        writeFileAtomically(path, QByteArray(18432, '\0'));
        FAIL() << "saved over it";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_TRUE(e.message().contains(QStringLiteral("bank_k.bin"))) << e.what();
    }
    EXPECT_EQ(kindOnDisk(), kind);
    EXPECT_EQ(test::readFile(elsewhere), QByteArray("the user's own file"));
    // The System flag makes FIFOs, device nodes and dangling links show up, so a lone bank_k.bin
    // means no temporary was left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QStringLiteral("bank_k.bin")});
}

TEST_P(NotAFileTest, ReadRefusesAtOnceUnlessItIsALinkToAFile) {
    if (GetParam().kind == NotAFile::LinkToFile) {
        // A link to a regular file is followed for reading and yields the target's content.
        EXPECT_EQ(readWholeFile(path), QByteArray("the user's own file"));
        return;
    }
    EXPECT_THROW(readWholeFile(path), FileError); // a FIFO would block here
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileTest,
                         ::testing::Values(NotAFileCase{"LinkToFile", NotAFile::LinkToFile},
                                           NotAFileCase{"DanglingLink", NotAFile::DanglingLink},
                                           NotAFileCase{"Fifo", NotAFile::Fifo},
                                           NotAFileCase{"DeviceNode", NotAFile::DeviceNode},
                                           NotAFileCase{"Folder", NotAFile::Folder}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileIoTest, ReadingStopsAtTheBoundForItsKind) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("var.xml"));
    test::writeFile(path, "0123456789");
    // The bound is inclusive: a 10-byte file reads with a bound of 10 and is refused with 9.
    EXPECT_EQ(readWholeFile(path, 10), QByteArray("0123456789"));
    EXPECT_THROW(readWholeFile(path, 9), FileError);

    // A sparse file past the bound is refused without reading its 64 MiB.
    QFile big(path);
    // resize extends the file without writing data, so the size check must come before any read.
    ASSERT_TRUE(big.resize(kMaxTextFileBytes + 1));
    try {
        readWholeFile(path);
        FAIL() << "read a file past the bound";
    } catch (const FileError& e) {
        // The message reports the actual size, kMaxTextFileBytes + 1 = 67108865 bytes.
        EXPECT_TRUE(e.message().contains(QStringLiteral("67108865 bytes"))) << e.what();
    }

    const QString zeroes = dir.filePath(QStringLiteral("Zevazerazu.xml"));
    // /dev/zero never ends, so reading it through a link must be refused rather than run without
    // end.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroes));
    EXPECT_THROW(readWholeFile(zeroes), FileError);
}

TEST(FileIoTest, BrokenCopyHasThePermissionsOfTheOriginal) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    test::writeFile(path, "<broken");
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Masking with this value compares only the owner, group and other rights.
    const QFileDevice::Permissions kOwnerGroupOther(0x7077); // without the "user" flags
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly));
    replaceKeepingBrokenFile(path, "<fine/>", true);
    // The kept copy gets owner-only rights, like the original.
    EXPECT_EQ(QFileInfo(path + QStringLiteral(".bad")).permissions() & kOwnerGroupOther, ownerOnly);

    // An older, world-readable copy is replaced by one as private as the original.
    test::writeFile(path, "<broken again");
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly));
    // An older .bad readable by group and others is already there. After the replace it must be
    // owner-only and hold the newer broken content.
    QFile::setPermissions(path + QStringLiteral(".bad"),
                          ownerOnly | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    replaceKeepingBrokenFile(path, "<fine/>", true);
    EXPECT_EQ(QFileInfo(path + QStringLiteral(".bad")).permissions() & kOwnerGroupOther, ownerOnly);
    EXPECT_EQ(test::readFile(path + QStringLiteral(".bad")), QByteArray("<broken again"));
}

TEST(FileIoTest, BrokenFileKeeperKeepsOnlyTheRememberedFileOnce) {
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("var.xml"));
    const QString other = dir.filePath(QStringLiteral("other.xml"));
    test::writeFile(broken, "<broken");
    test::writeFile(other, "<fine/>");
    BrokenFileKeeper keeper;
    // Without remember, replace writes the file and keeps no copy.
    keeper.replace(broken, "<first/>"); // nothing remembered yet
    EXPECT_FALSE(QFileInfo::exists(broken + QStringLiteral(".bad")));
    test::writeFile(broken, "<broken");
    keeper.remember(broken);
    // Saving a different path must neither keep a copy of it nor forget the remembered one.
    keeper.replace(other, "<other/>");
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral(".bad")));
    EXPECT_TRUE(keeper.remembers(broken)) << "another file's save forgot it";
    keeper.replace(broken, "<saved/>");
    EXPECT_EQ(test::readFile(broken + QStringLiteral(".bad")), QByteArray("<broken"));
    EXPECT_EQ(test::readFile(broken), QByteArray("<saved/>"));
    // Keeping the copy uses up the memory of that path.
    EXPECT_FALSE(keeper.remembers(broken));
    // Kept once: the next save replaces the file without another copy.
    keeper.replace(broken, "<again/>");
    EXPECT_EQ(test::readFile(broken + QStringLiteral(".bad")), QByteArray("<broken"));
    // A remembered file that is gone meanwhile has nothing to keep.
    keeper.remember(dir.filePath(QStringLiteral("gone.xml")));
    // With nothing left to keep, replace still writes the file and does not throw.
    EXPECT_NO_THROW(keeper.replace(dir.filePath(QStringLiteral("gone.xml")), "<new/>"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone.xml.bad"))));
}

TEST(FileIoTest, KeepsABrokenFileBesideItself) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    test::writeFile(path, "<broken");
    replaceKeepingBrokenFile(path, "<fine/>", true);
    EXPECT_EQ(test::readFile(path + QStringLiteral(".bad")), QByteArray("<broken"));
    EXPECT_EQ(test::readFile(path), QByteArray("<fine/>"));
    // A missing file throws FileError rather than returning empty bytes.
    EXPECT_THROW(readWholeFile(dir.filePath(QStringLiteral("missing"))), FileError);
}

} // namespace
} // namespace zz
