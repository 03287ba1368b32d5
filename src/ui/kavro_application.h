// The application object: the title, and the default error report for a failure that escapes an event.
#pragma once

#include <QApplication>

namespace kavro::ui {

class KavroApplication : public QApplication {
public:
    KavroApplication(int& argc, char** argv);

    // Delivers the event; a failure that its handler leaves unhandled is shown and the loop goes on.
    bool notify(QObject* receiver, QEvent* event) override;

    // Whether a window can be opened at all: a platform was named, or an X11 or Wayland display is set.
    static bool displayAvailable();
};

} // namespace kavro::ui
