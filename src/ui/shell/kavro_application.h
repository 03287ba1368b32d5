// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: the title, and the default error report for a failure that escapes an event.
#pragma once

#include <QApplication>

namespace kavro::ui {

// Holds back Qt's messages while the window system is being reached. Where it cannot be reached, Qt
// would abort with a page of advice; this says so in one line and ends the program with status 1.
class WindowSystemStartGuard {
protected:
    WindowSystemStartGuard();
    // The window system is there: messages held back are passed on, and from now on go straight out.
    void windowSystemReached();
};

class KavroApplication : private WindowSystemStartGuard, public QApplication {
public:
    KavroApplication(int& argc, char** argv);

    // Delivers the event; a failure that its handler leaves unhandled is shown and the loop goes on.
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kavro::ui
