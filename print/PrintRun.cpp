#include "PrintRun.h"

void 印刷実行(PrintSurface& surface, 印刷文脈& c, PupilRecord& record, const PupilDataFile& data,
              const 児童リスト& list, const std::vector<int>& lines, 印刷パターン pattern) {
    try {
        for (int line : lines) {
            data.児童データ検索(list, line, record);
            switch (pattern) {
                case 印刷パターン::様式1: 様式1印刷(c, surface); break;
                case 印刷パターン::様式2表: 様式2表印刷(c, surface); break;
                case 印刷パターン::様式2裏: 様式2裏印刷(c, surface); break;
            }
            surface.NewPage();
        }
        surface.EndDoc();
    } catch (...) {
        surface.KillDoc();
        throw;
    }
}
