#include "PrintRun.h"

#include "ItemCaption.h"
#include "令和印刷.h"

QString 印刷エラー文(const 印刷エラー& e) {
    if (dynamic_cast<const 実行エラー*>(&e)) return e.説明;
    return QStringLiteral("プリンタに問題があります。") + e.説明;
}

void 様式印刷(印刷パターン pattern, 印刷文脈& c, PrintSurface& surface, 印刷方式 way) {
    if (c.児童.版 == 記録版::令和) {
        令和様式印刷(pattern, way, c, surface);
        return;
    }
    switch (pattern) {
        case 印刷パターン::様式1:
            様式1印刷(c, surface);
            break;
        case 印刷パターン::様式2表:
            様式2表印刷(c, surface);
            break;
        case 印刷パターン::様式2裏:
            様式2裏印刷(c, surface);
            break;
    }
}

void 印刷実行(PrintSurface& surface, 印刷文脈& c, PupilRecord& record, const PupilDataFile& data,
              const 児童リスト& list, const std::vector<int>& lines, 印刷パターン pattern,
              印刷方式 way) {
    c.読んだ設定.clear();  // settings are read afresh for every run
    const PupilDataFile::一括読込み once(data);
    try {
        for (int line : lines) {
            // A pupil that cannot be loaded whole is reported and left out:
            // half a record must not reach an official form.
            児童データクリア(record);
            if (!data.児童データ検索(list, line, record)) continue;
            // The search finds no line when another program removed the
            // pupil or changed its key since the list was read; the record
            // is then empty and would print as a blank form.
            if (record.元項目.数() == 0) {
                const PupilListEntry& e = list[static_cast<size_t>(line)];
                throw 実行エラー(
                    QStringLiteral("児童「%1」（キー「%2」）がデータファイルにありません。"
                                   "ほかのプログラムが書き換えた可能性があります。"
                                   "児童リストを読み直してから、もう一度印刷してください。")
                        .arg(e.児童_氏名, e.児童キー));
            }
            const size_t before = c.収まらない ? c.収まらない->size() : 0;
            様式印刷(pattern, c, surface, way);
            if (c.収まらない)
                for (size_t i = before; i < c.収まらない->size(); ++i)
                    (*c.収まらない)[i].児童 = record.見出し.児童_氏名;
            surface.NewPage();
        }
        if (surface.ページ数() == 0)
            throw 実行エラー(
                QStringLiteral("1ページも印刷されませんでした。印刷できる児童がいないか、"
                               "印刷設定ですべての項目が印刷しないことになっています。"));
        surface.EndDoc();
    } catch (...) {
        surface.KillDoc();
        throw;
    }
}

std::vector<収まらない文> 印刷前検査(印刷文脈& c, PupilRecord& record, const PupilDataFile& data,
                                     const 児童リスト& list, const std::vector<int>& lines,
                                     印刷パターン pattern, QSizeF area, 印刷方式 way,
                                     QPointF origin) {
    std::vector<収まらない文> found;
    QStringList bad;
    印刷文脈 check{c.設定, c.既定, c.PrintGrade, c.XX_Shift, c.YY_Shift, record};
    check.収まらない = &found;
    check.印字域 = area;
    check.設定の誤り = &bad;
    記録面 record面;
    record面.原点位置 = origin;
    try {
        印刷実行(record面, check, record, data, list, lines, pattern, way);
    } catch (const 実行エラー&) {
        // A run that found bad settings says so first: they are what the
        // teacher must mend.
        if (bad.isEmpty()) throw;
    }
    if (!bad.isEmpty())
        throw 実行エラー(QStringLiteral("印刷設定に使えない値があります（%1項目）。直してから"
                                        "印刷してください。\r")
                             .arg(bad.size()) +
                         bad.join(u'\r'));
    return found;
}

QString 収まらない一覧(const std::vector<収まらない文>& found, int 最大) {
    QStringList lines;
    for (const 収まらない文& f : found) {
        if (lines.size() == 最大) {
            lines << QStringLiteral("ほか%1件").arg(found.size() - 最大);
            break;
        }
        const QString grade = f.学年 >= 0 ? QStringLiteral("%1学年の").arg(f.学年 + 1) : QString();
        QString text = f.内容;
        if (text.size() > 12) text = text.left(12) + u'…';
        lines << QStringLiteral("%1さん %2%3「%4」: %5")
                     .arg(f.児童, grade, 項目見出し(f.項目), text, f.理由);
    }
    return lines.join(u'\r');
}
