// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: application object, title, the archive folder from the command line, main
// window, event loop.
#include "platform/large_page_heap.h"
#include "platform/platform.h"
#include "ui/shell/kavro_application.h"
#include "ui/shell/main_window.h"
#include "ui/shell/start_options.h"

#include <cstdio>

namespace {

// The console's text: UTF-8 on Windows, where the console is set to it; the locale's elsewhere.
QByteArray consoleText(const QString& text) {
#ifdef Q_OS_WIN
    return text.toUtf8();
#else
    return text.toLocal8Bit();
#endif
}

} // namespace

int main(int argc, char** argv) {
    kavro::putHeapOnLargePages();
    kavro::platform::prepareProcess(true);
    // Help needs no window: it is printed before the application looks for a display.
    if (kavro::ui::helpAsked(argc, argv)) {
        std::fputs(consoleText(kavro::ui::startUsage()).constData(), stdout);
        return 0;
    }
    kavro::ui::KavroApplication application(argc, argv);
    const std::optional<QStringList> text = kavro::platform::textArguments();
    const kavro::ui::StartOptions options =
        kavro::ui::readStartOptions(text ? *text : kavro::ui::startArguments(argc, argv));
    if (options.HelpAsked || !options.Error.isEmpty()) {
        const QString said = options.Error.isEmpty() ? kavro::ui::startUsage()
                                                     : QStringLiteral("kavro: %1\n").arg(options.Error);
        std::fputs(consoleText(said).constData(), options.Error.isEmpty() ? stdout : stderr);
        return options.Error.isEmpty() ? 0 : 2;
    }
    kavro::ui::TForm1 Form1(options.ArchiveFolder);
    Form1.setOffersShippedHistory(true);
    Form1.show();
    return application.exec();
}
