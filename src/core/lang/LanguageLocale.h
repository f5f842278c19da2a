#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace zz {

// The language a language file is named after: its own name ("Deutsch", "Español") or its
// English name ("German"), in any letter case; nothing for a name that names no language.
std::optional<QLocale::Language> languageNamed(const QString& name);

// Of `names` (language files without ".lng"), the one in the language of `locale`; nothing when
// none is.
std::optional<QString> languageForLocale(const QStringList& names, const QLocale& locale);

} // namespace zz
