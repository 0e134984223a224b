// The yardstick for the start-up benchmark: a bare Qt Widgets window of the
// main window's size, with nothing else in it.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt Window"));
    window.setFixedSize(493, 436);
    window.show();
    return QApplication::exec();
}
