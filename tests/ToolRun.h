#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "ToolCommands.h"

// mizorea-tool run in the test's own process, its output kept.
struct ToolResult {
    int status;
    QString out, err;
};

inline ToolResult runTool(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = ツール実行(args, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}
