// SPDX-License-Identifier: GPL-3.0-or-later
// A question for one line of text, behind a seam so that a test can answer it instead of a person.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kavro::ui {

class TextDialog {
public:
    // Told the label that would have been shown; nullopt: cancelled.
    using Answerer = std::function<std::optional<QString>(const QString& label)>;

    static std::optional<QString> ask(QWidget* parent, const QString& title, const QString& label,
                                      const QString& initial = {});

    // While set, no dialog is shown: the answerer answers.
    static void setAnswerer(Answerer answerer);

private:
    static Answerer answerer_;
};

} // namespace kavro::ui
