// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on the output area's whole text: copy it, save it as a UTF-8 text file, print it. They
// sit in a menu of their own with the standard shortcuts; a selection in the output area still copies
// just the selection.
#pragma once

#include "ui/output/output_lines.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QPrinter;
class QWidget;

namespace kavro::ui {

class LineView;

class OutputActions : public QObject {
    Q_OBJECT
public:
    // Sets up the printer; false when the user cancelled.
    using PrinterSetup = std::function<bool(QPrinter& printer, QWidget* window)>;

    // Builds the menu "Текст" with its items; the window places it.
    OutputActions(LineView* output, QWidget* window);

    QMenu* menu() const { return menu_; }

    // Adds the items of "Текст" that `owner` runs, from the command index, each with its shortcut
    // reachable anywhere in the window.
    void addCommands(QObject* owner);

    // By default Qt's print dialog. The file to save to is asked through FileDialog.
    void setPrinterSetup(PrinterSetup setup) { setUpPrinter_ = std::move(setup); }

    // Writes `text` to `path` in UTF-8, ended by a line break, by the save routine of every file the
    // user names (SaveUserFile). Returns why it could not, or an empty text.
    static QString saveText(const QString& text, const QString& path);

    // The CSV form of what is shown, or none: "Запиши като CSV..." is offered only while there is one.
    void setCsvSource(CsvSource csv);

public slots:
    void copyAll();
    void saveAs();
    void saveCsv();
    void print();

private:
    LineView* output_;
    QWidget* window_;
    QMenu* menu_;
    PrinterSetup setUpPrinter_;
    CsvSource csv_;
    QAction* csvItem_ = nullptr;
};

} // namespace kavro::ui
