/*
 * Declares the Qt-backed seam implementations. The dialogs keep one caption for every box and an
 * optional text table for the button captions. Beside them come the platform file dialogs and a
 * URL opener that hands addresses to the desktop.
 */
#pragma once

#include "gui/seams/Seams.h"

namespace zz {
class TextTable;
}

namespace zz {

class QtUserDialogs : public UserDialogs {
public:
    // The buttons take their captions from `texts` when given, so they follow the language.
    explicit QtUserDialogs(QString caption, const TextTable* texts = nullptr);
    void showError(QWidget* parent, const QString& text) override;
    void showWarning(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& text) override;
    int askChoice(QWidget* parent, const QString& text, const QStringList& choices) override;

private:
    QString m_caption;
    // May be null, in which case Qt's own button captions stay. It is not owned and is read on
    // every box, so it must outlive these dialogs.
    const TextTable* m_texts;
};

class QtFileChooser : public FileChooser {
public:
    QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& folder,
                             const QString& filter) override;
    QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& folder,
                             const QString& filter) override;
};

class DesktopUrlOpener : public UrlOpener {
public:
    void open(const QString& address) override;
};

} // namespace zz
