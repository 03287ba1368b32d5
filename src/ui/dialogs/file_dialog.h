// SPDX-License-Identifier: GPL-3.0-or-later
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

    // A file to write, empty when cancelled. The file name of `suggested` is offered in the folder
    // saved to last, in this run or an earlier one; at first the user's documents folder. Any
    // folder `suggested` names is passed over: the program's own folders are no place for the user's
    // files.
    static QString saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                            const QString& filter);

    // The folder that the next saveFile offers.
    static QString saveFolder();

    // While set, dialogs are not shown.
    static void setAnswerer(Answerer answerer);

private:
    static Answerer answerer_;
};

} // namespace kavro::ui
