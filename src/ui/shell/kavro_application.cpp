// SPDX-License-Identifier: GPL-3.0-or-later
// The application object.
#include "ui/shell/kavro_application.h"

#include "ui/dialogs/error_report.h"
#include "ui/shell/desktop_palette.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kavro::ui {

namespace {

struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

QtMessageHandler passOn = nullptr;
std::vector<HeldMessage> held;

void holdBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held.push_back({type, QString::fromLatin1(context.category ? context.category : ""), text});
        return;
    }
    const bool displayNamed =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    std::fputs(displayNamed ? "kavro: екранът не е достъпен, затова прозорецът не може да се отвори\n"
                            : "kavro: няма екран, на който да се отвори прозорецът (нито DISPLAY, нито "
                              "WAYLAND_DISPLAY е зададена)\n",
               stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

WindowSystemStartGuard::WindowSystemStartGuard() { passOn = qInstallMessageHandler(holdBack); }

void WindowSystemStartGuard::windowSystemReached() {
    qInstallMessageHandler(passOn);
    for (const HeldMessage& message : held) {
        const QByteArray category = message.category.toLatin1();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(message.type, context, message.text);
    }
    held.clear();
}

KavroApplication::KavroApplication(int& argc, char** argv) : QApplication(argc, argv) {
    windowSystemReached();
    // The name the desktop shows for the running program. Not the display name: Qt would append that
    // to the window's caption.
    setApplicationName(QString::fromLatin1(ApplicationTitle));
    // Ties the windows to the desktop entry: its icon and name in a Wayland task bar. On X11 the
    // entry's StartupWMClass matches the window class, which is the application name.
    setDesktopFileName(QStringLiteral("io.github.kavro.Kavro"));
    followDarkDesktop();

    // Qt's own texts (the buttons of a message box, the text area's context menu) in the window's
    // language. Without Qt's translations installed they stay in English.
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QLocale(QLocale::Bulgarian, QLocale::Bulgaria), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
}

bool KavroApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showErrorReport(std::current_exception());
    }
    return false;
}

} // namespace kavro::ui
