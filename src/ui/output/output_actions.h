// The commands on the output area's whole text: copy it, save it as a UTF-8 text file, print it. They
// sit in a menu of their own with the standard shortcuts; a selection in the output area still copies
// just the selection.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>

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

    // Builds the menu "Текст" with its three items; the window places it.
    OutputActions(LineView* output, QWidget* window);

    QMenu* menu() const { return menu_; }

    // An item of the menu, its shortcut reachable anywhere in the window.
    struct Item {
        const char* name; // the object name
        QString caption;
        QKeySequence::StandardKey shortcut;
        std::function<void()> run;
    };
    void addItems(std::initializer_list<Item> items);

    // By default Qt's print dialog. The file to save to is asked through FileDialog.
    void setPrinterSetup(PrinterSetup setup) { setUpPrinter_ = std::move(setup); }

    // Writes `text` to `path` in UTF-8, ended by a line break, replacing the file in one step. Returns
    // why it could not, or an empty text.
    static QString saveText(const QString& text, const QString& path);

public slots:
    void copyAll();
    void saveAs();
    void print();

private:
    LineView* output_;
    QWidget* window_;
    QMenu* menu_;
    PrinterSetup setUpPrinter_;
};

} // namespace kavro::ui
