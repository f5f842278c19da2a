/*
 * Implements the file helpers that the tests share: writing and reading whole files, making files
 * that cannot be read or that are too large for the readers, finding the built executables, and
 * composing one var.xml row. A failed write is reported through gtest assertions, not through a
 * return value.
 */
#include "support/TestFiles.h"

#include "core/common/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace zz::test {

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_EQ(file.write(bytes), bytes.size()) << qPrintable(path);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

namespace {

// A failed open and a read error both count as a failure to read.
bool readingFails(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    file.readAll();
    return file.error() != QFileDevice::NoError;
}

} // namespace

bool makeUnreadableFile(const QString& path) {
    QFile::remove(path);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("<Conf_Settings/>");
    }
    // Write-only leaves the owner without a read right; a user who can read any file still reads
    // it, and readingFails shows that.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    if (readingFails(path))
        return true;
    // Rights that read any file: reading /proc/self/mem from its start fails.
    QFile::remove(path);
    // A link to /proc/self/mem opens but fails on reading; the result is false when the link
    // cannot be made or reading still succeeds.
    return QFile::link(QStringLiteral("/proc/self/mem"), path) && readingFails(path);
}

void writeOversizedFile(const QString& path) {
    writeFile(path, "<oversized/>");
    QFile file(path);
    // resize extends the file to kMaxTextFileBytes + 1 without writing the added bytes.
    ASSERT_TRUE(file.resize(kMaxTextFileBytes + 1)) << qPrintable(path);
}

QString binDir() {
    const QByteArray fromEnv = qgetenv("ZZ_TEST_BIN_DIR");
    // ZZ_TEST_BIN_DIR overrides the folder fixed at build time, so the tests can run against
    // executables kept elsewhere.
    return fromEnv.isEmpty() ? QStringLiteral(ZZ_BIN_DIR) : QString::fromLocal8Bit(fromEnv);
}

QByteArray varRow(int dataType, int unit, int tcpAddress, int slave, int rtuAddress, int points) {
    // The attributes take the arguments in order; varRow(3, 1, 0, 1, 0, 10) gives DATA_TYPE="3"
    // TCP_ADD_DEV="1" TCP_ADDRESS="0" and so on, with MNEMONIC always empty.
    return QStringLiteral(R"(<row DATA_TYPE="%1" TCP_ADD_DEV="%2" TCP_ADDRESS="%3" RTU_ADD_DEV="%4" )"
                          R"(RTU_ADDRESS="%5" N_POINT="%6" MNEMONIC=""/>)")
        .arg(dataType)
        .arg(unit)
        .arg(tcpAddress)
        .arg(slave)
        .arg(rtuAddress)
        .arg(points)
        .toUtf8();
}

} // namespace zz::test
