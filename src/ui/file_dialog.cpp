// File dialogs, with a seam for tests.
#include "ui/file_dialog.h"

#include <QFileDialog>

namespace kavro::ui {

// Asks for file paths through Qt's static file dialogs, or through one static answerer while it is
// set, which is told the kind and caption but not the filter or suggested name.
FileDialog::Answerer FileDialog::answerer_;

QString FileDialog::openFile(QWidget* parent, const QString& caption, const QString& filter) {
    // value(0) turns an empty answer, a cancel, into an empty QString instead of reading past the
    // list's end.
    if (answerer_)
        return answerer_(Kind::OpenFile, caption).value(0);
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QStringList FileDialog::openFiles(QWidget* parent, const QString& caption, const QString& filter) {
    if (answerer_)
        return answerer_(Kind::OpenFiles, caption);
    return QFileDialog::getOpenFileNames(parent, caption, QString(), filter);
}

QString FileDialog::saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                             const QString& filter) {
    if (answerer_)
        return answerer_(Kind::SaveFile, caption).value(0);
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

void FileDialog::setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

} // namespace kavro::ui
