// The program entry: application object, title, main window, event loop.
#include "ui/kavro_application.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
    kavro::ui::KavroApplication application(argc, argv);
    kavro::ui::TForm1 Form1;
    Form1.show();
    return application.exec();
}
