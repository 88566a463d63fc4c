// The program: the one application object and its run.

#include <QApplication>
#include <string>
#include <vector>

#include "app/VelmarApp.h"

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    CVelmarApp theApp;
    theApp.SetCommandLine(std::vector<std::string>(argv, argv + argc));
    return theApp.Run();
}
