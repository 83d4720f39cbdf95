#include "app/startup.h"
#include "mainwindow/mainwindow.h"

int main(int argc, char **argv)
{
    mainwindow::MainWindow mainWindow;
    return app::run(argc, argv,
                    app::Program{mainwindow::definition(), mainWindow.handlers(), mainwindow::factories(),
                                 mainwindow::WindowId, [&](kit::Window &w) { return mainWindow.attach(w); }});
}
