// SPDX-License-Identifier: GPL-3.0-or-later
// Window tests find controls by object name and stop with a clear message when one is missing.
#pragma once

#include "ui/output/line_view.h"

#include <QLatin1String>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace kavro::test {

template <typename T> T* findControl(const QObject* root, const char* name) {
    T* child = root->findChild<T*>(QLatin1String(name));
    if (!child)
        qFatal("no control named %s", name);
    return child;
}

// The whole text of the output area, Memo1, as the user would copy it.
inline QString memoText(const QObject* root) { return findControl<ui::LineView>(root, "Memo1")->text(); }

} // namespace kavro::test
