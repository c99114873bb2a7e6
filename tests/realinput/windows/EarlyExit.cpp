// A Qt 5 Widgets program that ends before it constructs its QApplication,
// as a program does that checks its arguments first: userlog-run.exe must
// say that the library was never loaded.
#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2 || qstrcmp(argv[1], "--make-application") != 0) {
        std::fprintf(stderr, "userlog-early-exit: ending before the application object\n");
        return 3;
    }
    QApplication app(argc, argv);
    return 0;
}
