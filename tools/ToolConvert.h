#pragma once

#include <QCommandLineParser>
#include <QTextStream>

// mizorea-tool convert: moves 平成 pupils of a class file onto the current
// forms. Returns the exit status.
int 令和変換コマンド(const QCommandLineParser& p, QTextStream& out, QTextStream& err);
