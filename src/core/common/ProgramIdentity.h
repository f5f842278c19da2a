#pragma once

#include "core/common/ProgramVersion.h"

#include <QString>

// What the program calls itself: its version (generated from the project's), titles and defaults.
namespace zz {

inline const QString kMainTitle =
    QStringLiteral("Ostrel - Configurator KT883 - Modbus TCP Slave / Modbus Master ");
inline const QString kSoftwareCode = QStringLiteral("KT883");
inline const QString kSoftwareDescription = QStringLiteral("Modbus TCP Slave / Modbus Master - Converter");
inline const QString kDefaultIpAddress = QStringLiteral("192.168.2.205");
inline const QString kDefaultLanguage = QStringLiteral("English");

} // namespace zz
