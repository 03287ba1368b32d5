// The questions the analysis commands ask in a dialog: a ticket file and a number of drawings. Both go
// through here, so that a test can answer them instead of a person.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kavro::ui {

class AnalysisDialogs {
public:
    using FileAnswerer = std::function<QString()>;              // an empty name: cancelled
    using NumberAnswerer = std::function<std::optional<int>()>; // nullopt: cancelled

    // The name of a ticket file to read, or an empty text when the user cancels.
    static QString ticketFile(QWidget* parent);
    // A number of drawings from 1 up, or nullopt when the user cancels.
    static std::optional<int> drawingCount(QWidget* parent, const QString& title, int initial);

    // While set, no dialog is shown: the answerer answers.
    static void setFileAnswerer(FileAnswerer answerer);
    static void setNumberAnswerer(NumberAnswerer answerer);

private:
    static FileAnswerer fileAnswerer_;
    static NumberAnswerer numberAnswerer_;
};

} // namespace kavro::ui
