/*
 * Imports a class roster into a pupil data file from the command line, exiting 0 on success, 1 on
 * any failure and 2 for a bad --kana value. The roster is read and one class chosen first; then
 * the data file is read and an import plan made from both. --dry-run stops there and prints the
 * plan. A real import runs only when the plan has no problem and the file lock is not held
 * elsewhere, and it writes through 名簿取込み with the common input file. Errors go to err; the plan
 * and the counts go to out.
 */
#include "ToolRoster.h"

#include <QCoreApplication>
#include <QDateTime>

#include "AppSettings.h"
#include "CIniFile.h"
#include "DataFileLock.h"
#include "FileIo.h"
#include "SettingsTable.h"
#include "ToolArgs.h"
#include "バックアップ.h"
#include "名簿.h"

namespace {

// The common input file the program uses: the remembered one, else the one
// beside the executables.
QString 共通入力ファイル() {
    AppSettings settings;
    const 設定項目& item = 設定(u"FileCommonInput");
    const QString remembered = settings.値(item.キー.toString());
    // An empty remembered path, or one whose file no longer exists, falls back to the item's
    // default name in the executable's folder.
    return remembered.isEmpty() || !fileio::ファイル存在(remembered)
               ? QCoreApplication::applicationDirPath() + u'/' + item.既定.toString()
               : remembered;
}

// Carriage returns in a reason become spaces, so each error stays on one line of output.
QString 一行(QString s) { return s.replace(u'\r', u' '); }

}  // namespace

int 名簿取込コマンド(const QCommandLineParser& p, QTextStream& out, QTextStream& err) {
    const QString data = p.positionalArguments().value(0);
    const QString rosterPath = p.positionalArguments().value(1);
    const bool dryRun = p.isSet(QStringLiteral("dry-run"));
    取込指定 指定;
    if (p.isSet(QStringLiteral("kana"))) {
        if (p.value(QStringLiteral("kana")) != u"katakana") {
            err << 使い方エラー(QStringLiteral("roster-import"),
                                QStringLiteral("--kana に指定できるのは katakana だけです"
                                               "（既定はひらがな）。"));
            return 2;
        }
        指定.カタカナ = true;
    }
    QString why;
    const auto roster = 名簿読込み(rosterPath, 名簿読込指定{}, &why);
    if (!roster) {
        err << rosterPath << ": " << 一行(why) << "\n";
        return 1;
    }
    QStringList classes;
    for (const 名簿学級& k : roster->学級一覧)
        classes << (k.コード.isEmpty() || k.コード == k.名前
                        ? k.名前
                        : QStringLiteral("%1（%2）").arg(k.名前, k.コード));
    if (p.isSet(QStringLiteral("class"))) {
        指定.学級 = 学級検索(*roster, p.value(QStringLiteral("class")));
        // 学級検索 gives -2 when the code matches several classes and another negative value when
        // nothing matches, and the two cases get different advice.
        if (指定.学級 == -2) {
            err << rosterPath << ": 学級コード「" << p.value(QStringLiteral("class"))
                << "」の学級が名簿に複数あります。学級名で選んでください: "
                << classes.join(QStringLiteral("、")) << "\n";
            return 1;
        }
        if (指定.学級 < 0) {
            err << rosterPath << ": 学級「" << p.value(QStringLiteral("class"))
                << "」は名簿にありません。名簿の学級: " << classes.join(QStringLiteral("、"))
                << "\n";
            return 1;
        }
    } else if (roster->学級一覧.size() > 1) {
        err << rosterPath << ": 名簿に" << roster->学級一覧.size()
            << "学級あります。--class で選んでください: " << classes.join(QStringLiteral("、"))
            << "\n";
        return 1;
    }
    for (const 名簿除外& x : roster->除外)
        if (x.学級番号 < 0 || 指定.学級 < 0 || x.学級番号 == 指定.学級)
            err << "取り込みません: " << x.氏名 << "（" << x.理由 << "）\n";

    // A class file is imported into, never made: a misspelt name would
    // otherwise become a new class beside the real one.
    if (!fileio::ファイル存在(data)) {
        err << data << ": ファイルが見つかりません。\n";
        return 1;
    }
    const auto content = fileio::ファイル読込み(data, fileio::読込上限::データ, &why);
    if (!content) {
        err << data << ": " << 一行(why) << "\n";
        return 1;
    }
    const auto plan = 取込予定作成(*content, *roster, 指定, &why);
    if (!plan) {
        err << data << ": " << 一行(why) << "\n";
        return 1;
    }
    if (dryRun) {
        for (const QString& line : 取込予定行(*plan)) out << line << "\n";
        for (const 名簿外児童& o : plan->名簿外)
            err << "名簿にない児童（そのままにします）: " << o.氏名 << "\n";
        // A dry run writes nothing, but its exit status still says whether a real run would be
        // refused.
        return plan->問題数 > 0 ? 1 : 0;
    }
    // The tool takes no stand-ins: every problem stops the import.
    if (plan->問題数 > 0) {
        for (const 取込行& r : plan->行)
            if (r.状態 == 取込状態::問題)
                err << (r.氏名.isEmpty() ? roster->児童[static_cast<size_t>(r.児童)].出所 : r.氏名)
                    << ": " << r.理由.join(u' ').replace(代わりの文字の案内, QString()) << "\n";
        err << data << ": 問題のある児童がいるため取り込みませんでした。\n";
        return 1;
    }
    // The running program keeps the pupil it shows and its stamp of the file.
    データファイルロック lock;
    // Only the in-use result stops the import; any other lock result goes on to write.
    if (lock.取得(data) == データファイルロック::結果::使用中) {
        err << data
            << ": Mizorea で開かれています。Mizorea の「名簿から取り込み…」を使うか、"
               "Mizorea を終了してから取り込んでください。\n";
        return 1;
    }
    CIniFile common(true);
    common.setFile(共通入力ファイル());
    // Thinning out the copies is left to the program, which knows the limit
    // the teacher set.
    バックアップ backups;
    backups.整理する = false;
    取込結果 result;
    if (!名簿取込み(data, *roster, 指定, common, QDateTime::currentDateTime(), nullptr, &backups,
                    result, &why)) {
        err << data << ": " << 一行(why) << "\n";
        return 1;
    }
    // Pupils in the file but not on the roster are left untouched and reported only after the
    // write succeeds.
    for (const 名簿外児童& o : plan->名簿外)
        err << "名簿にない児童（そのままにしました）: " << o.氏名 << "\n";
    out << QStringLiteral("新規 %1人、既存 %2人を取り込みました。")
               .arg(result.新規数)
               .arg(result.更新数);
    if (!result.控え.isEmpty()) out << QStringLiteral("取り込む前の内容: %1").arg(result.控え);
    out << "\n";
    return 0;
}
