/*
 * Turns an exception escaping any event delivery into a message, so Qt's dispatch never unwinds
 * through notify. The message uses the translated text once setErrorReporting has been given a
 * table. It goes to an error box over the active window once given dialogs, and to standard error
 * before that.
 */
#include "gui/seams/GuardedApplication.h"

#include "core/common/Errors.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "gui/seams/Seams.h"

#include <cstdio>
#include <exception>

namespace zz {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

void GuardedApplication::setErrorReporting(UserDialogs* dialogs, const TextTable* texts) {
    m_dialogs = dialogs;
    m_texts = texts;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error& e) {
        report(e.message());
    } catch (const std::exception& e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("unknown exception"));
    }
    // Reached only after a catch: the event that failed counts as not handled.
    return false;
}

void GuardedApplication::report(const QString& what) {
    const QString text = m_texts
                             ? (*m_texts)[added::ActionStoppedByError].arg(what)
                             : QStringLiteral("The action was stopped by an unexpected error: %1").arg(what);
    if (!m_dialogs) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    m_dialogs->showError(activeWindow(), text);
}

} // namespace zz
