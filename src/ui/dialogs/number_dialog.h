// SPDX-License-Identifier: GPL-3.0-or-later
// The question for a whole number (how many of the last drawings, a year), behind a seam so that a test can
// answer it instead of a person. File names are asked through FileDialog.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kavro::ui {

class NumberDialog {
public:
    using Answerer = std::function<std::optional<int>()>; // nullopt: cancelled

    // A number of drawings from 1 up, or nullopt when the user cancels.
    static std::optional<int> drawingCount(QWidget* parent, const QString& title, int initial);

    // A year from `lowest` to `highest`, or nullopt when the user cancels.
    static std::optional<int> year(QWidget* parent, const QString& title, const QString& label, int initial,
                                   int lowest, int highest);

    // While set, no dialog is shown: the answerer answers.
    static void setAnswerer(Answerer answerer);

private:
    static Answerer answerer_;
};

} // namespace kavro::ui
