// SPDX-License-Identifier: GPL-3.0-or-later
// File dialogs, with a seam for tests.
#include "ui/dialogs/file_dialog.h"

#include "ui/settings/window_settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace kavro::ui {

// Empty at the start, which tests as false, so real dialogs are shown until setAnswerer is called.
FileDialog::Answerer FileDialog::answerer_;

QString FileDialog::openFile(QWidget* parent, const QString& caption, const QString& filter) {
    // value(0) turns an empty answer, a cancel, into the empty string that a cancelled Qt dialog
    // returns too.
    if (answerer_)
        return answerer_(Kind::OpenFile, caption).value(0);
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QStringList FileDialog::openFiles(QWidget* parent, const QString& caption, const QString& filter) {
    if (answerer_)
        return answerer_(Kind::OpenFiles, caption);
    return QFileDialog::getOpenFileNames(parent, caption, QString(), filter);
}

namespace {

const QString SaveFolderKey = QStringLiteral("files/saveFolder");

} // namespace

QString FileDialog::saveFolder() {
    const QString remembered = settingsText(SaveFolderKey);
    // The remembered folder may have been removed or renamed since, so it is checked at each call.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString FileDialog::saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                             const QString& filter) {
    // Only the file name survives: a suggested charts/a.png is offered as a.png in the save
    // folder.
    const QString offered = QDir(saveFolder()).filePath(QFileInfo(suggested).fileName());
    const QString path = answerer_ ? answerer_(Kind::SaveFile, caption).value(0)
                                   : QFileDialog::getSaveFileName(parent, caption, offered, filter);
    // A cancel leaves the remembered folder as it was. A path from the answerer is remembered like
    // one from the dialog.
    if (!path.isEmpty())
        saveSettingsText(SaveFolderKey, QFileInfo(path).absolutePath()); // only a convenience if it fails
    return path;
}

// Shared by the whole program; an empty answerer brings the real dialogs back.
void FileDialog::setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

} // namespace kavro::ui
