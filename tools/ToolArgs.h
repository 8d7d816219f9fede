#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>
#include <vector>

// How each command of mizorea-tool is called, and the one parser every
// command reads its arguments with.
struct コマンド書式 {
    QString 名前;      // "list"
    QStringList 位置;  // the arguments without a dash, in order: "FILE", "KEY"
    QString 書式;      // what follows the name in the usage line
    QString 説明;
    struct 指定 {
        QString 名前;  // "grade", given as --grade
        QString 値;    // "N"
        QString 説明;
        bool 複数 = false;  // may be given more than once
    };
    std::vector<指定> 指定一覧;
};

const std::vector<コマンド書式>& コマンド一覧();

// Every command, one line each, for mizorea-tool --help.
QString 全体の使い方();
// One command's usage, for mizorea-tool COMMAND --help.
QString 使い方(const コマンド書式& c);
// A mistake in the arguments as one line: the command, what is wrong and
// where the usage is.
QString 使い方エラー(const QString& command, const QString& message);

// Reads a command's arguments (its name first) into p. Nothing when the
// command is to run; else the exit status, after the usage was written to
// out (--help, 0) or a mistake to err in one line (2).
std::optional<int> 引数解析(QCommandLineParser& p, const QStringList& args, QTextStream& out,
                            QTextStream& err);
