// Makes one change to a pupil data file in a process of its own, so that a
// test can kill it at any moment: mizorea-write-probe update|delete|append FILE.
// Prints "go" just before the change and "done MICROSECONDS" after it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "CIniFile.h"
#include "PupilDataFile.h"
#include "WriteProbeChange.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString op = QString::fromLocal8Bit(argv[1]);
    報告なし quiet;
    PupilDataFile f(QString::fromLocal8Bit(argv[2]), quiet);
    auto list = f.児童リスト読込み();
    if (!list) return 3;
    PupilRecord r;
    if (!f.児童データ検索(*list, 書込み試験::対象, r)) return 4;
    書込み試験::変更(r);
    CIniFile none;
    std::printf("go\n");
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    bool ok = false;
    if (op == u"update") ok = f.児童データ更新(*list, 書込み試験::対象, r);
    if (op == u"delete") ok = f.児童データ削除(*list, 書込み試験::対象);
    if (op == u"append")
        ok = f.児童データ新規登録(書込み試験::新キー, QStringLiteral("新しい児童"), none);
    std::printf("done %lld\n", static_cast<long long>(t.nsecsElapsed() / 1000));
    std::fflush(stdout);
    return ok ? 0 : 5;
}
