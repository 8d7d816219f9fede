#include "PupilRecord.h"

void 児童データクリア(PupilRecord& r) {
    const QString key = r.児童キー;
    const QString headerKey = r.見出し.児童キー;
    r = PupilRecord{};
    r.児童キー = key;
    r.見出し.児童キー = headerKey;
}

int16_t 性別コード(const QString& 性別) {
    if (性別 == u"男") return 1;
    if (性別 == u"女") return 2;
    return 0;
}

int16_t 数値キー判定(int16_t keyCode) {
    if (keyCode == 8 || keyCode == 46 || (keyCode >= 48 && keyCode <= 57)) return keyCode;
    return 0;
}

bool 観点別あり(int g, int j) {
    if (g <= 1)
        return !((j >= 5 && j <= 8) || (j >= 13 && j <= 16) || (j >= 28 && j <= 31) || j == 35);
    if (g <= 3) return !((j >= 17 && j <= 19) || (j >= 28 && j <= 31));
    return !(j >= 17 && j <= 19);
}

bool 評定あり(int g, int k) {
    if (g <= 1) return false;
    if (g <= 3) return k != 6;
    return true;
}
