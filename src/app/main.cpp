// The program entry: application object, title, main window, event loop.
#include "ui/kavro_application.h"
#include "ui/main_window.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (!kavro::ui::KavroApplication::displayAvailable()) {
        std::fputs("kavro: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
                   stderr);
        return 1;
    }
    kavro::ui::KavroApplication application(argc, argv);
    kavro::ui::TForm1 Form1;
    Form1.show();
    return application.exec();
}
