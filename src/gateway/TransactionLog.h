#pragma once

#include "gateway/TransactionRecord.h"

#include <QFile>
#include <QString>

namespace zz::gateway {

// The traffic log: one JSON line per transaction, written as it finishes, so that `tail -f`
// follows it.
class TransactionLog {
public:
    // "-" is standard output. False, with the reason in `error`, when the file cannot be opened.
    bool open(const QString& path, QString* error);
    bool isOpen() const { return m_file.isOpen(); }
    void write(const TransactionRecord& record);
    void close() { m_file.close(); }

private:
    QFile m_file;
};

} // namespace zz::gateway
