// SPDX-License-Identifier: GPL-3.0-or-later
// "Ръководство": the short manual that ships with the program, in a window of its own that stays open
// beside the main window while the user tries what it explains.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace kavro::ui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent);

    // The manual's text, as shipped.
    static QString manualHtml();

protected:
    // Escape closes the window, as it does a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* text_ = nullptr;
};

} // namespace kavro::ui
