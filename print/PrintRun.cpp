#include "PrintRun.h"

QString 印刷エラー文(const 印刷エラー& e) {
    if (dynamic_cast<const 実行エラー*>(&e)) return e.説明;
    return QStringLiteral("プリンタに問題があります。") + e.説明;
}

void 様式印刷(印刷パターン pattern, 印刷文脈& c, PrintSurface& surface) {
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
              const 児童リスト& list, const std::vector<int>& lines, 印刷パターン pattern) {
    c.読んだ設定.clear();  // settings are read afresh for every run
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
            様式印刷(pattern, c, surface);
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
