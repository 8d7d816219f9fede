#pragma once

#include <QStringList>
#include <QTextStream>

// The commands of mizorea-tool. Output is UTF-8 text; problems go to err.
// Returns the process exit status.
int ツール実行(const QStringList& args, QTextStream& out, QTextStream& err);
// The same for the arguments as the process got them: a file name that is
// no UTF-8 is still the file it names to the commands that only read it.
int ツール実行(const QList<QByteArray>& args, QTextStream& out, QTextStream& err);
