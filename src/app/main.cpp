// The program entry: application object, title, main window, event loop.
#include "ui/kavro_application.h"
#include "ui/main_window.h"

#include <csignal>

int main(int argc, char** argv) {
    // A write beyond the file-size limit then fails with its reason instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    kavro::ui::KavroApplication application(argc, argv);
    kavro::ui::TForm1 Form1;
    Form1.show();
    return application.exec();
}
