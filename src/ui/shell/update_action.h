// SPDX-License-Identifier: GPL-3.0-or-later
// "Обнови резултатите...": the archives brought up to date from the operator's site, with a progress
// dialog that can be cancelled, for the three games or the selected one.
#pragma once

#include "session/run_state.h"
#include "update/page_fetcher.h"

#include <QDir>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>

class QMenu;
class QToolBar;
class QWidget;

namespace kavro::ui {

// What the item needs of the main window.
struct UpdateWindow {
    QWidget* window;
    RunState& state;
    const QDir& folder;
    std::function<void(const std::function<void()>&)> command;
    std::function<void(const QStringList&)> showOutput;
    std::function<void(const QUrl&)> openUrl;
};

class UpdateAction : public QObject {
    Q_OBJECT
public:
    // Adds the item to `menu` and a button to `toolBar`.
    UpdateAction(QMenu* menu, QToolBar* toolBar, UpdateWindow window);

public slots:
    void updateResults();

public:
    // The bounds of every request; shorter ones let a test run quickly.
    void setFetchLimits(FetchLimits limits) { limits_ = limits; }

private:
    UpdateWindow window_;
    FetchLimits limits_;
};

} // namespace kavro::ui
