#pragma once

#include <QStringList>
#include <QTextStream>

// The commands of mizorea-tool. Output is UTF-8 text; problems go to err.
// Returns the process exit status.
int ツール実行(const QStringList& args, QTextStream& out, QTextStream& err);
