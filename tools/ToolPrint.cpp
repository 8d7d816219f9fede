#include "ToolPrint.h"

#include <QCoreApplication>

#include "AppSettings.h"
#include "CIniFile.h"
#include "Calibration.h"
#include "DataFileLock.h"
#include "FileIo.h"
#include "FormImage.h"
#include "PdfOutput.h"
#include "PrintRun.h"
#include "PrintWayChoice.h"
#include "SettingsTable.h"

namespace {
struct 文字報告 : 報告先 {
    QStringList 件;
    void 警告(const QString&, const QString& 本文) override {
        件 << QString(本文).replace(u'\r', u' ');
    }
};

// The working file the program uses: the remembered one, else the one of
// that name beside the executables (the tool is installed with the program).
QString 作業ファイル(AppSettings& settings, QStringView key) {
    const 設定項目& item = 設定(key);
    const QString remembered = settings.値(item.キー.toString());
    return remembered.isEmpty() || !fileio::ファイル存在(remembered)
               ? QCoreApplication::applicationDirPath() + u'/' + item.既定.toString()
               : remembered;
}

// The files the run reads, and those the program keeps where it was last
// used, with the form scans their print settings name: a report saved over
// one of them would lose it.
std::vector<保護ファイル> 守るファイル(AppSettings& settings, const QString& data,
                                       const QString& printSettings) {
    const auto working = [&](QStringView key) { return 作業ファイル(settings, key); };
    const QString remembered = working(u"FileData");
    std::vector<保護ファイル> files;
    if (!data.isEmpty()) files.push_back({QStringLiteral("児童データファイル"), data});
    if (!printSettings.isEmpty())
        files.push_back({QStringLiteral("印刷設定ファイル"), printSettings});
    files.insert(files.end(), {
                                  {QStringLiteral("児童データファイル"), remembered},
                                  {QStringLiteral("印刷設定ファイル"), working(u"FilePrint")},
                                  {QStringLiteral("共通入力ファイル"), working(u"FileCommonInput")},
                                  {QStringLiteral("設定ファイル"), settings.ファイル()},
                                  {QStringLiteral("ロックファイル"),
                                   データファイルロック::ロックファイル(remembered)},
                                  {QStringLiteral("ロックファイル"),
                                   settings.フォルダ() + QStringLiteral("/Mizorea.lock")},
                              });
    if (!data.isEmpty())
        files.push_back(
            {QStringLiteral("ロックファイル"), データファイルロック::ロックファイル(data)});
    // The scans of the forms those print settings name.
    for (const QString& path : {printSettings, working(u"FilePrint")}) {
        if (path.isEmpty()) continue;
        CIniFile ini;
        ini.setFile(path);
        for (保護ファイル& scan : 様式画像の保護ファイル(ini)) files.push_back(std::move(scan));
    }
    return files;
}

}  // namespace

std::optional<印刷方式> 印刷方式指定(const QString& value) {
    if (value == u"drawn") return 印刷方式::様式ごと;
    if (value == u"texts") return 印刷方式::文字だけ;
    return std::nullopt;
}

bool PDF印刷(const 印刷指定& 指定, QString* why, QString* 注意) {
    文字報告 報告;
    PupilDataFile data(指定.データ, 報告);
    読込みエラー error;
    auto list = data.児童リスト読込み(&error);
    if (!list) {
        *why = 指定.データ + QStringLiteral(": ") + error.文();
        return false;
    }
    整理番号順ソート(*list, 指定.並び学年, 0, 0);
    std::vector<int> lines;
    if (指定.キー.isEmpty()) {
        for (int i = 0; i + 1 < static_cast<int>(list->size()); ++i) lines.push_back(i);
    } else {
        for (const QString& key : 指定.キー) {
            int found = -1;
            for (int i = 0; i + 1 < static_cast<int>(list->size()); ++i)
                if ((*list)[i].児童キー == key) found = i;
            if (found < 0) {
                *why = QStringLiteral("キー「%1」の児童はいません。").arg(key);
                return false;
            }
            lines.push_back(found);
        }
    }

    // The user's defaults as start-up takes them; the overall shift is read
    // in the run, as the print dialog reads it.
    AppSettings settings;
    QString unreadable;
    const auto user = 利用者既定値読込み(settings, false, &unreadable);
    if (!user) {
        *why = QStringLiteral("設定ファイル %1 を読み込めません。%2")
                   .arg(settings.ファイル(), unreadable);
        return false;
    }
    const 印刷既定値 defaults{user->フォント, user->フォントサイズ, user->印刷};
    const auto pattern = static_cast<印刷パターン>(指定.パターン);
    // Without --form, the way the print dialog last printed this layout.
    const 印刷方式 way = 指定.方式.value_or(記憶した印刷方式(settings, pattern));

    // Without a file named, the one the program would print with, so that
    // the tool's pages are the print dialog's.
    const QString printSettings =
        指定.印刷設定.isEmpty() ? 作業ファイル(settings, u"FilePrint") : 指定.印刷設定;
    CIniFile ini;
    ini.setFile(printSettings);
    PupilRecord record;
    印刷文脈 context{ini, defaults, static_cast<int16_t>(指定.学年), 0, 0, record};
    const std::vector<保護ファイル> 保護 = 守るファイル(settings, 指定.データ, printSettings);
    const auto failed = PDF保存(指定.PDF, 保護, [&](PrintSurface& surface) {
        const 全体シフト shift = 印刷前確認(ini, settings);
        context.XX_Shift = shift.x;
        context.YY_Shift = shift.y;
        {
            // Every bad print setting of the layout told at once, as the
            // print dialog tells them.
            報告なし quiet;
            PupilRecord pupil;
            const auto found = 印刷前検査(context, pupil, PupilDataFile(指定.データ, quiet), *list,
                                          lines, pattern, {}, way);
            if (注意 && !found.empty())
                *注意 = QStringLiteral("枠に収まらない文があります（%1件）。\n")
                            .arg(found.size()) +
                        収まらない一覧(found, static_cast<int>(found.size()))
                            .replace(u'\r', u'\n');
        }
        印刷実行(surface, context, record, data, *list, lines, pattern, way);
        // A pupil left out would leave the PDF a page short.
        if (!報告.件.isEmpty())
            throw 実行エラー(QStringLiteral("読み込めない児童がいたため、PDFは保存していません。"));
    });
    if (!failed) return true;
    *why = 報告.件.isEmpty() ? *failed : 報告.件.join(u'\n') + u'\n' + *failed;
    return false;
}

bool 確認用紙PDF(const QString& pdf, QString* why) {
    AppSettings settings;
    QString unreadable;
    const auto shift = 全体シフト読込み(settings, &unreadable);
    const auto failed = PDF保存(pdf, 守るファイル(settings, {}, {}), [&](PrintSurface& surface) {
        位置合わせページ印刷(surface, {{}, shift ? shift->x : 0, shift ? shift->y : 0});
    });
    if (!failed) return true;
    *why = *failed;
    return false;
}
