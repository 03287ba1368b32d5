// Every file dialog of the program goes through here, so that a test can answer it instead of a person.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kavro::ui {

class FileDialog {
public:
    enum class Kind { OpenFile, OpenFiles, SaveFile };
    // Told what would have been asked; answers with the chosen paths, none for a cancel.
    using Answerer = std::function<QStringList(Kind kind, const QString& caption)>;

    // One existing file; empty when cancelled.
    static QString openFile(QWidget* parent, const QString& caption, const QString& filter);

    // One or more existing files; empty when cancelled.
    static QStringList openFiles(QWidget* parent, const QString& caption, const QString& filter);

    // A file to write, `suggested` offered first; empty when cancelled.
    static QString saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                            const QString& filter);

    // While set, dialogs are not shown.
    static void setAnswerer(Answerer answerer);

private:
    static Answerer answerer_;
};

} // namespace kavro::ui
