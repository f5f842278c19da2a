/*
 * Sets up the look shared by every window, once at start: the Fusion style where it exists, one
 * application font, the style's palette with the fill and link colours, and the window icon.
 * titleFont is built on the same font. centerOnScreen places a window within the usable area of
 * its current screen.
 */
#include "gui/widgets/AppStyle.h"

#include "gui/widgets/AppIcons.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace zz::style {

QFont applicationFont() {
    // Verdana only if installed; the size is 8 points either way.
    const QString family = QFontDatabase::families().contains(QStringLiteral("Verdana"))
                               ? QStringLiteral("Verdana")
                               : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QFont font(family);
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void applyApplicationStyle(QApplication& app) {
    // If Fusion cannot be created, the platform style stays.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setFont(applicationFont());
    // Taken after setStyle, so the palette is the one of the style now in effect.
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, kFillColor);
    palette.setColor(QPalette::Button, kFillColor);
    palette.setColor(QPalette::Link, kLinkColor);
    QApplication::setPalette(palette);
    app.setApplicationDisplayName(QString());
    // Set once here, every window and message box shows it.
    QApplication::setWindowIcon(icons::application());
    // Wayland ignores the window icon and takes the installed desktop entry's instead.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zevazerazu.Zevazerazu"));
}

QFont titleFont(int points) {
    QFont font = applicationFont();
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

void centerOnScreen(QWidget* window) {
    // Falls back to the primary screen; with no screen at all, the window stays where it is.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    // Example: available 1920×1040 at the origin and a 400×300 frame put the top-left at (760,
    // 370).
    frame.moveCenter(available.center());
    window->move(frame.topLeft());
}

} // namespace zz::style
