// SPDX-License-Identifier: GPL-3.0-or-later
// The dark palette and when to take it.
#include "ui/shell/desktop_palette.h"

#include <QApplication>
#include <QStyleFactory>

namespace kavro::ui {

bool themePrefersDark(const QString& gtkTheme) {
    // "Adwaita:dark", "Adwaita-dark", "Yaru-dark"; a variant after the colon wins over the name.
    const int colon = gtkTheme.indexOf(u':');
    // With "Yaru-dark:light" only "light" is tested, so the answer is no; "Adwaita-dark" has no
    // colon and is tested whole.
    const QString variant = colon < 0 ? gtkTheme : gtkTheme.mid(colon + 1);
    return variant.contains(QLatin1String("dark"), Qt::CaseInsensitive);
}

QPalette darkPalette() {
    const QColor window(45, 45, 48), base(30, 30, 32), text(230, 230, 230), disabled(128, 128, 128);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    // The bevel shades are derived from the window colour and keep their order around it: its
    // brightest part, 48, becomes 72 for Light, 60 for Midlight, about 38 for Mid and 32 for Dark.
    palette.setColor(QPalette::Light, window.lighter(150));
    palette.setColor(QPalette::Midlight, window.lighter(125));
    palette.setColor(QPalette::Mid, window.darker(125));
    palette.setColor(QPalette::Dark, window.darker(150));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Link, QColor(100, 170, 255));
    palette.setColor(QPalette::Highlight, QColor(60, 120, 210));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // Must come after the calls above: setColor without a group sets the colour for all groups,
    // and would overwrite these disabled ones.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

// Needs the QApplication to exist. A palette that is already dark is left alone, so a second call
// changes nothing: the dark window colour has a lightness of about 46, below the 128 tested here.
void followDarkDesktop() {
    const bool lightGiven = QApplication::palette().color(QPalette::Window).lightness() >= 128;
    if (!lightGiven || !themePrefersDark(qEnvironmentVariable("GTK_THEME")))
        return;
    // Fusion draws its controls from the palette, while a platform's own style may ignore parts of
    // it and leave light controls among dark ones.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
}

} // namespace kavro::ui
