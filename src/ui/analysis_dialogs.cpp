// File and number dialogs of the analysis commands, with a seam for tests.
#include "ui/analysis_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>

#include <climits>

namespace kavro::ui {

AnalysisDialogs::FileAnswerer AnalysisDialogs::fileAnswerer_;
AnalysisDialogs::NumberAnswerer AnalysisDialogs::numberAnswerer_;

QString AnalysisDialogs::ticketFile(QWidget* parent) {
    if (fileAnswerer_)
        return fileAnswerer_();
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Файл с фишове"), QString(),
                                        QStringLiteral("Текстови файлове (*.txt *.csv);;Всички файлове (*)"));
}

std::optional<int> AnalysisDialogs::drawingCount(QWidget* parent, const QString& title, int initial) {
    if (numberAnswerer_)
        return numberAnswerer_();
    bool ok = false;
    const int value =
        QInputDialog::getInt(parent, title, QStringLiteral("Брой тегления:"), initial, 1, INT_MAX, 1, &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void AnalysisDialogs::setFileAnswerer(FileAnswerer answerer) { fileAnswerer_ = std::move(answerer); }

void AnalysisDialogs::setNumberAnswerer(NumberAnswerer answerer) { numberAnswerer_ = std::move(answerer); }

} // namespace kavro::ui
