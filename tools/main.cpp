#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#include "FontNames.h"
#include "RuntimeDir.h"
#include "ToolCommands.h"

int main(int argc, char** argv) {
    // Before the application object: Qt looks for the runtime folder while it starts.
    実行時フォルダ用意();
    // Fonts need a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    QStringList args = app.arguments();
    args.removeFirst();
    return ツール実行(args, out, err);
}
