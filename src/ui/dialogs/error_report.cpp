// SPDX-License-Identifier: GPL-3.0-or-later
// The default error report, shown through the message box wrapper.
#include "ui/dialogs/error_report.h"

#include "ui/dialogs/message_box.h"

#include <QApplication>

namespace kavro::ui {

QString errorReportText(const QString& message) {
    QString text = message.trimmed();
    // Checked after trimming, so a stop followed by a line break is not doubled.
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

void showErrorReport(const QString& message) {
    // activeWindow() is null when no window of the program is active; the box then has no parent.
    MessageBox::critical(QApplication::activeWindow(), QString::fromLatin1(ApplicationTitle),
                         errorReportText(message));
}

void showErrorReport(std::exception_ptr failure) {
    try {
        // Rethrowing is how the stored exception's type is found. `failure` must hold an
        // exception, as rethrowing a null pointer is undefined.
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        showErrorReport(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorReport(QStringLiteral("Неизвестна грешка"));
    }
}

} // namespace kavro::ui
