// The application object.
#include "ui/kavro_application.h"

#include "ui/error_report.h"

namespace kavro::ui {

KavroApplication::KavroApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The name the desktop shows for the running program. Not the display name: Qt would append that
    // to the window's caption.
    setApplicationName(QString::fromLatin1(ApplicationTitle));
}

bool KavroApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showErrorReport(std::current_exception());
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
