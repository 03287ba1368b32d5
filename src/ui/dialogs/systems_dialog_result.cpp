// SPDX-License-Identifier: GPL-3.0-or-later
// What the player does with the wheel shown: save it as text or CSV, print it, check it against the
// archive, add it to the tickets.
#include "ui/dialogs/systems_dialog.h"

#include "base/line_writer.h"
#include "exchange/spreadsheet_csv.h"
#include "systems/system_lines.h"
#include "ui/dialogs/error_report.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>

namespace kavro::ui {

void SystemsDialog::saveLines(const QString& caption, const QString& suggested, const QString& filter,
                              const QStringList& lines) {
    const QString path = FileDialog::saveFile(this, caption, QDir::home().filePath(suggested), filter);
    if (path.isEmpty())
        return;
    const QString error = saveText_(lines.join(u'\n'), path);
    if (!error.isEmpty())
        MessageBox::critical(this, windowTitle(),
                             errorReportText(QStringLiteral("Файлът %1 не можа да бъде записан: %2")
                                                 .arg(QDir::toNativeSeparators(path), error)));
}

// The text is a ticket file: the ticket check and the guarantee check read it back.
void SystemsDialog::saveText() {
    saveLines(QStringLiteral("Запиши системата"), QStringLiteral("система.txt"),
              QStringLiteral("Текстови файлове (*.txt);;Всички файлове (*)"),
              collectLines(&WriteWheelLines, wheel_, shape_));
}

void SystemsDialog::saveCsv() {
    saveLines(QStringLiteral("Запиши системата като CSV"), QStringLiteral("система.csv"),
              QStringLiteral("CSV файлове (*.csv);;Всички файлове (*)"),
              {SpreadsheetCsv(collectLines(&WriteTicketsCsv, std::span<const NumberMask>(wheel_.tickets),
                                           shape_.ticketSize)
                                  .join(u'\n'))});
}

void SystemsDialog::print() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        result_->print(&printer);
}

void SystemsDialog::addToBook() {
    if (!addToBook_ || wheel_.tickets.empty())
        return;
    const BookAddition addition = addToBook_(wheel_.tickets, chosen_, shape_.guarantee, shape_.drawn);
    if (addition.added)
        MessageBox::information(this, windowTitle(), addition.message);
    else
        MessageBox::critical(this, windowTitle(), addition.message);
}

// The check goes below the wheel in the dialog's own pane, which shows it from its heading.
void SystemsDialog::checkInArchive() {
    if (!checkInArchive_ || wheel_.tickets.empty())
        return;
    const QStringList lines = checkInArchive_(wheel_.tickets);
    showWheel();
    const int heading = result_->blockCount() + 1;
    result_->appendPlainText(QString());
    result_->appendPlainText(QStringLiteral("Проверка в архива:\n") + lines.join(u'\n'));
    QTextCursor cursor(result_->document()->findBlockByNumber(heading));
    result_->setTextCursor(cursor);
    result_->verticalScrollBar()->setValue(result_->verticalScrollBar()->maximum());
    result_->ensureCursorVisible();
}

} // namespace kavro::ui
