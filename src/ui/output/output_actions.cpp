// SPDX-License-Identifier: GPL-3.0-or-later
// Copy, save and print for the output area.
#include "ui/output/output_actions.h"

#include "ui/commands/command_index.h"

#include "archive/archive_save.h"
#include "exchange/spreadsheet_csv.h"

#include "ui/dialogs/error_report.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/output/line_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace kavro::ui {

// Carries the text of the output view to the clipboard, to a text or CSV file and to a printer,
// and builds the menu for it. Text comes straight from the view, while CSV comes from a source set
// through setCsvSource(); without one the CSV item stays disabled. Both save commands ask for a
// path, write through saveText() and show a message if that returns an error. Printing first calls
// setUpPrinter_, by default the print dialog, and stops if it returns false.
OutputActions::OutputActions(LineView* output, QWidget* window)
    : QObject(window), output_(output), window_(window), menu_(createIndexedMenu("OutputMenu", window)) {
    addCommands(this);
    // Looked up after addCommands() has filled the menu, as the pointer is used at once.
    csvItem_ = menu_->findChild<QAction*>(QStringLiteral("SaveCsvItem"));
    csvItem_->setEnabled(false);

    setUpPrinter_ = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
}

void OutputActions::addCommands(QObject* owner) {
    // Reachable by its shortcut wherever the focus is in the window, the menu closed.
    window_->addActions(addIndexedItems(menu_, owner));
}

// Takes the whole text whether or not something is selected, unlike the view's own copy().
void OutputActions::copyAll() { QApplication::clipboard()->setText(output_->text()); }

QString OutputActions::saveText(const QString& text, const QString& path) {
    // The view joins its lines without a final line break, so one is added here. The returned
    // reason is the error text; the callers take an empty one as success.
    return SaveUserFile(path, (text + u'\n').toUtf8()).Reason;
}

void OutputActions::saveAs() {
    const QString path = FileDialog::saveFile(window_, QStringLiteral("Запиши като текст"),
                                              QDir::home().filePath(QStringLiteral("kavro.txt")),
                                              QStringLiteral("Текстови файлове (*.txt);;Всички файлове (*)"));
    if (path.isEmpty())
        return;
    const QString error = saveText(output_->text(), path);
    if (!error.isEmpty()) {
        MessageBox::critical(window_, QString::fromLatin1(ApplicationTitle),
                             errorReportText(QStringLiteral("Файлът %1 не можа да бъде записан: %2")
                                                 .arg(QDir::toNativeSeparators(path), error)));
    }
}

void OutputActions::setCsvSource(CsvSource csv) {
    csv_ = std::move(csv);
    // An empty function converts to false, so passing one switches the item off again.
    csvItem_->setEnabled(bool(csv_));
}

void OutputActions::saveCsv() {
    // Calling an empty std::function would throw.
    if (!csv_)
        return;
    const QString path = FileDialog::saveFile(window_, QStringLiteral("Запиши като CSV"),
                                              QDir::home().filePath(QStringLiteral("kavro.csv")),
                                              QStringLiteral("CSV (*.csv);;Всички файлове (*)"));
    // The source is called only once a path is chosen, so a cancel builds no lines.
    if (path.isEmpty())
        return;
    // Saved for a spreadsheet; kavro-cli --csv gives the plain form to scripts.
    const QString error = saveText(SpreadsheetCsv(csv_().text()), path);
    if (!error.isEmpty()) {
        MessageBox::critical(window_, QString::fromLatin1(ApplicationTitle),
                             errorReportText(QStringLiteral("Файлът %1 не можа да бъде записан: %2")
                                                 .arg(QDir::toNativeSeparators(path), error)));
    }
}

void OutputActions::print() {
    QPrinter printer;
    if (!setUpPrinter_(printer, window_))
        return;
    output_->print(&printer);
}

} // namespace kavro::ui
