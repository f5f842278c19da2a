/*
 * Each icon function returns the program's SVG picture through drawnOr, which falls back to a
 * style icon when the picture comes out null. application() has no fallback. messageBoxIcon maps
 * the message box kinds onto the same functions.
 */
#include "gui/widgets/AppIcons.h"

#include <QApplication>

namespace zz::icons {

QIcon application() {
    return QIcon(QString::fromLatin1(kApplicationPath));
}

QIcon information() {
    return drawnOr(QString::fromLatin1(kInformationPath), QStyle::SP_MessageBoxInformation);
}

QIcon options() {
    return drawnOr(QString::fromLatin1(kOptionsPath), QStyle::SP_FileDialogDetailedView);
}

QIcon close() {
    return drawnOr(QString::fromLatin1(kClosePath), QStyle::SP_DialogCloseButton);
}

QIcon warning() {
    return drawnOr(QString::fromLatin1(kWarningPath), QStyle::SP_MessageBoxWarning);
}

QIcon error() {
    // The close picture; the critical box icon is the fallback.
    return drawnOr(QString::fromLatin1(kClosePath), QStyle::SP_MessageBoxCritical);
}

QIcon question() {
    return drawnOr(QString::fromLatin1(kQuestionPath), QStyle::SP_MessageBoxQuestion);
}

QIcon passed() {
    return drawnOr(QString::fromLatin1(kPassedPath), QStyle::SP_DialogApplyButton);
}

QIcon notChecked() {
    return drawnOr(QString::fromLatin1(kNotCheckedPath), QStyle::SP_DialogDiscardButton);
}

QIcon messageBoxIcon(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Information:
        return information();
    case QMessageBox::Warning:
        return warning();
    case QMessageBox::Critical:
        return error();
    case QMessageBox::Question:
        return question();
    case QMessageBox::NoIcon:
        break;
    }
    // NoIcon, and any value not listed, give a null icon.
    return {};
}

QIcon drawnOr(const QString& path, QStyle::StandardPixmap fallback) {
    const QIcon drawn(path);
    // The style's icon is used whenever the picture at the path is null.
    return drawn.isNull() ? QApplication::style()->standardIcon(fallback) : drawn;
}

} // namespace zz::icons
