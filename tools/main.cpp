#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#include "FontNames.h"
#include "Qt日本語化.h"
#include "RuntimeDir.h"
#include "ToolCommands.h"

int main(int argc, char** argv) {
    // Before the application object: Qt looks for the runtime folder while it starts.
    実行時フォルダ用意();
    // Fonts need a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Qt日本語化 japanese;
    QGuiApplication app(argc, argv);
    japanese.適用();
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    // As given: a name need not be UTF-8.
    QList<QByteArray> args;
    for (int i = 1; i < argc; ++i) args << QByteArray(argv[i]);
    return ツール実行(args, out, err);
}
