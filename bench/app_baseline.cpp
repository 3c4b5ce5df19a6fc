// The yardstick for bench/app.sh: the smallest Qt Widgets program with a window of one button.
#include <QApplication>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPushButton button(QStringLiteral("OK"));
    button.setWindowTitle(QStringLiteral("Baseline"));
    button.resize(197, 433);
    button.show();
    return app.exec();
}
