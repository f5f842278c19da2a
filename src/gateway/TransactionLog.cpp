/*
 * Appends each transaction as one compact JSON line, to a file or to standard output.
 */
#include "gateway/TransactionLog.h"

#include <cstdio>

namespace zz::gateway {

bool TransactionLog::open(const QString& path, QString* error) {
    bool ok = false;
    if (path == QStringLiteral("-")) {
        // Standard output is opened unbuffered; a named file opens in append mode, so earlier
        // lines are kept.
        ok = m_file.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    } else {
        m_file.setFileName(path);
        ok = m_file.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    if (!ok && error)
        *error = QStringLiteral("%1: %2").arg(path, m_file.errorString());
    return ok;
}

void TransactionLog::write(const TransactionRecord& record) {
    // Records are dropped without error when no file is open. Each line is flushed so readers see
    // it at once.
    if (!m_file.isOpen())
        return;
    m_file.write(transactionJson(record) + '\n');
    m_file.flush();
}

} // namespace zz::gateway
