#include "PrintRun.h"

void 印刷実行(PrintSurface& surface, 印刷文脈& c, PupilRecord& record, const PupilDataFile& data,
              const 児童リスト& list, const std::vector<int>& lines, 印刷パターン pattern) {
    c.読んだ設定.clear();  // settings are read afresh for every run
    try {
        for (int line : lines) {
            // A pupil that cannot be loaded whole is reported and left out:
            // half a record must not reach an official form.
            児童データクリア(record);
            if (!data.児童データ検索(list, line, record)) continue;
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
            surface.NewPage();
        }
        surface.EndDoc();
    } catch (...) {
        surface.KillDoc();
        throw;
    }
}
