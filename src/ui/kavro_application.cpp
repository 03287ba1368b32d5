// The application object.
#include "ui/kavro_application.h"

#include "ui/error_report.h"

namespace kavro::ui {

KavroApplication::KavroApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
}

bool KavroApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showErrorReport(error);
    } catch (...) {
        showErrorReport(QStringLiteral("Неизвестна грешка"));
    }
    return false;
}

bool KavroApplication::displayAvailable() {
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    }
    return false;
}

} // namespace kavro::ui
