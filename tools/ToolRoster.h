#pragma once

#include <QCommandLineParser>
#include <QTextStream>

// mizorea-tool roster-import DATAFILE ROSTER [--class NAME] [--kana katakana] [--dry-run]
int 名簿取込コマンド(const QCommandLineParser& p, QTextStream& out, QTextStream& err);
