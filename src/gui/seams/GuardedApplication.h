#pragma once

#include <QApplication>

namespace zz {

class TextTable;
class UserDialogs;

// The desktop program's application object. An exception that escapes an action (an event
// handler, a slot reached from a click) is caught here, shown in an error box and the program
// goes on, so no failure ends it without a word.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    // Where the error box goes and the texts it takes; until set, errors are written on
    // standard error.
    void setErrorReporting(UserDialogs* dialogs, const TextTable* texts);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const QString& what);

    UserDialogs* m_dialogs = nullptr;
    const TextTable* m_texts = nullptr;
};

} // namespace zz
