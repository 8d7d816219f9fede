#include "ToolConvert.h"

#include "DataFileLock.h"
#include "バックアップ.h"
#include "令和変換.h"

int 令和変換コマンド(const QCommandLineParser& p, QTextStream& out, QTextStream& err) {
    const QString path = p.positionalArguments().value(0);
    const QStringList keys = p.values(QStringLiteral("key"));
    const bool emptyBad = p.isSet(QStringLiteral("empty-bad-dates"));
    // The running program keeps the pupil it shows and its stamp of the file.
    データファイルロック lock;
    if (lock.取得(path) == データファイルロック::結果::使用中) {
        err << path << ": Mizorea で開かれています。Mizorea を終了してから変換してください。\n";
        return 1;
    }
    // Thinning out the copies is left to the program, which knows the limit
    // the teacher set.
    バックアップ backups;
    backups.整理する = false;
    令和変換結果 result;
    QString why;
    if (!令和変換(path, keys, emptyBad, nullptr, &backups, result, &why)) {
        for (const 変換できない日付& d : result.不可) err << d.文() << "\n";
        why.replace(u'\r', u' ');
        err << path << ": " << why << "\n";
        // The window's choice to leave them empty is a flag here.
        if (!result.不可.empty())
            err << "空欄にして変換するときは --empty-bad-dates を付けてください。\n";
        return 1;
    }
    for (const 変換できない日付& d : result.不可) out << "空欄にしました: " << d.文() << "\n";
    if (result.変換数 == 0) {
        out << "変換する平成の様式の児童はいません。\n";
        return 0;
    }
    // The 平成 viewpoints are the one thing the converted lines lose: the
    // teacher is told where they are still kept.
    out << QStringLiteral(
               "%1人を令和の様式に変換しました。変換前の内容: %2\n"
               "平成の様式の観点別学習状況は令和の様式の3つの観点に移せないため変換後の記録には"
               "なく、変換前の内容にだけ残っています。")
               .arg(result.変換数)
               .arg(result.控え)
        << "\n";
    return 0;
}
